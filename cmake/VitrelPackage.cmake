# The libraries other programs link, and everything that installs and packages
# them. Included by the top-level CMakeLists.txt once every part library is
# declared.
#
#   Vitrel::Vitrel  libvitrel     the product, the platform layer and the
#                                 headless desktop, made of the objects of the
#                                 part libraries (vitrel_add_library)
#   Vitrel::Qt      libvitrel-qt  the Qt 6 desktop backend, which registers
#                                 itself when a program links it
#
# A library declared later with vitrel_add_library joins libvitrel by itself.
# Both are static unless VITREL_SHARED_LIBS, or without it BUILD_SHARED_LIBS, is
# on; shared, they carry a versioned name and export the public API only.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# 0.x releases may change the API with every minor version.
if(PROJECT_VERSION_MAJOR EQUAL 0)
  set(VITREL_SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
  set(VITREL_COMPATIBILITY SameMinorVersion)
else()
  set(VITREL_SOVERSION ${PROJECT_VERSION_MAJOR})
  set(VITREL_COMPATIBILITY SameMajorVersion)
endif()

# Namespaces below vitrel that no header of the public API names: raster
# kernels, the window manager's bookkeeping and the backends' own classes.
set(VITREL_HIDDEN_NAMESPACES raster wm headless qt)

# Public headers: the umbrella headers of the units, the platform headers an
# application itself includes (its application object, forms, form files and
# the choice of desktop), the abstract backend interface a desktop backend
# implements (the Qt one included), and every header these include, found by
# following their #include lines. Nothing of the backends, raster kernels or
# codecs is reached from them, and headers added later follow without a list
# to keep.
file(GLOB VITREL_BACKEND_INTERFACE CONFIGURE_DEPENDS
  RELATIVE ${VITREL_SOURCE_DIR}/src ${VITREL_SOURCE_DIR}/src/platform/widgetset/*.h)
set(VITREL_HEADER_ROOTS
  imaging/BitmapImages32.h host/Layers32.h design/Vitrelreg32.h
  platform/controls/Application.h platform/controls/Form.h platform/controls/Screen.h
  platform/controls/FormResources.h platform/framework/ClassRegistry.h
  platform/framework/Filer.h platform/framework/FormConvert.h platform/framework/Stream.h
  platform/windows/WidgetsetBinding.h ${VITREL_BACKEND_INTERFACE})

function(vitrel_public_headers out)
  set(src ${VITREL_SOURCE_DIR}/src)
  set(queue)
  foreach(root IN LISTS VITREL_HEADER_ROOTS)
    # The design unit's umbrella header is optional until it exists.
    if(EXISTS ${src}/${root})
      list(APPEND queue ${root})
    endif()
  endforeach()
  set(seen)
  while(queue)
    list(POP_FRONT queue header)
    if(header IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${header})
    file(STRINGS ${src}/${header} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" inc "${line}")
      if(NOT EXISTS ${src}/${inc})
        message(FATAL_ERROR "${header} includes \"${inc}\", which is not a path below src/")
      endif()
      list(APPEND queue ${inc})
    endforeach()
  endwhile()
  list(SORT seen)
  list(TRANSFORM seen PREPEND ${src}/ OUTPUT_VARIABLE files)
  set_property(DIRECTORY ${VITREL_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${files})
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

vitrel_public_headers(VITREL_PUBLIC_HEADERS)
# The shared libraries export what these headers name (cmake/export_map.py).
list(TRANSFORM VITREL_PUBLIC_HEADERS PREPEND ${VITREL_SOURCE_DIR}/src/ OUTPUT_VARIABLE files)
list(JOIN files "\n" files)
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/vitrel-public-headers.txt CONTENT "${files}\n")

# Third-party libraries the given part libraries link, without the parts.
function(vitrel_third_party_libs out)
  get_property(parts GLOBAL PROPERTY VITREL_PART_LIBRARIES)
  set(libs)
  foreach(part IN LISTS ARGN)
    get_target_property(linked ${part} LINK_LIBRARIES)
    foreach(lib IN LISTS linked)
      if(lib AND NOT lib IN_LIST parts AND NOT lib MATCHES "^vitrel_")
        list(APPEND libs ${lib})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES libs)
  set(${out} ${libs} PARENT_SCOPE)
endfunction()

# vitrel_combined_library(TARGET OUTPUT_NAME EXPORT_NAME PARTS... [OBJECTS...])
function(vitrel_combined_library target output export)
  cmake_parse_arguments(ARG "" "" "PARTS;OBJECTS" ${ARGN})
  if(DEFINED VITREL_SHARED_LIBS)
    set(shared ${VITREL_SHARED_LIBS})
  else()
    set(shared ${BUILD_SHARED_LIBS})
  endif()
  if(shared)
    add_library(${target} SHARED)
  else()
    add_library(${target} STATIC)
  endif()
  add_library(Vitrel::${export} ALIAS ${target})
  foreach(part IN LISTS ARG_PARTS ARG_OBJECTS)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${part}>)
  endforeach()
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${output} EXPORT_NAME ${export}
    VERSION ${PROJECT_VERSION} SOVERSION ${VITREL_SOVERSION})
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${VITREL_SOURCE_DIR}/src>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/vitrel>)
  target_compile_features(${target} PUBLIC cxx_std_20)
  vitrel_third_party_libs(libs ${ARG_PARTS})
  target_link_libraries(${target} PRIVATE ${libs})

  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "SHARED_LIBRARY")
    find_package(Python3 COMPONENTS Interpreter REQUIRED)
    set(map ${CMAKE_CURRENT_BINARY_DIR}/${output}.map)
    set(inputs)
    foreach(part IN LISTS ARG_PARTS)
      list(APPEND inputs $<TARGET_FILE:${part}>)
    endforeach()
    foreach(obj IN LISTS ARG_OBJECTS)
      list(APPEND inputs $<TARGET_OBJECTS:${obj}>)
    endforeach()
    add_custom_command(OUTPUT ${map}
      COMMAND Python3::Interpreter ${VITREL_SOURCE_DIR}/cmake/export_map.py ${map}
              ${CMAKE_CURRENT_BINARY_DIR}/vitrel-public-headers.txt --nm ${CMAKE_NM}
              --hide ${VITREL_HIDDEN_NAMESPACES} -- ${inputs}
      DEPENDS ${ARG_PARTS} ${inputs} ${VITREL_SOURCE_DIR}/cmake/export_map.py
              ${CMAKE_CURRENT_BINARY_DIR}/vitrel-public-headers.txt
      COMMENT "Listing the public symbols of lib${output}"
      COMMAND_EXPAND_LISTS VERBATIM)
    target_sources(${target} PRIVATE ${map})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
    target_link_options(${target} PRIVATE "LINKER:--version-script=${map}" "LINKER:--no-undefined")
  endif()
endfunction()

# The parts' imported targets belong to their folders; these are found again
# here (pkg-config ones are global, see vitrel_pkg_dependency).
find_package(Threads REQUIRED)
if(TARGET vitrel_qt)
  find_package(Qt6 COMPONENTS Widgets Gui DBus REQUIRED)
  find_package(X11 REQUIRED)
endif()

get_property(VITREL_PARTS GLOBAL PROPERTY VITREL_PART_LIBRARIES)
list(REMOVE_ITEM VITREL_PARTS vitrel_qt)
vitrel_combined_library(vitrel_lib vitrel Vitrel PARTS ${VITREL_PARTS})

if(TARGET vitrel_qt)
  vitrel_combined_library(vitrel_qt_lib vitrel-qt Qt PARTS vitrel_qt OBJECTS vitrel_qt_autoregister)
  target_link_libraries(vitrel_qt_lib PUBLIC vitrel_lib)
  # The backend registers itself from a static initialiser; a reference that
  # every program linking it compiles keeps it there (cmake/VitrelQtLink.cpp).
  target_sources(vitrel_qt_lib INTERFACE
    $<BUILD_INTERFACE:${VITREL_SOURCE_DIR}/cmake/VitrelQtLink.cpp>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_LIBDIR}/cmake/Vitrel/VitrelQtLink.cpp>)
endif()

if(NOT VITREL_INSTALL)
  return()
endif()

foreach(header IN LISTS VITREL_PUBLIC_HEADERS)
  get_filename_component(dir ${header} DIRECTORY)
  install(FILES ${VITREL_SOURCE_DIR}/src/${header}
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vitrel/${dir})
endforeach()

set(VITREL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Vitrel)
install(TARGETS vitrel_lib EXPORT VitrelTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(EXPORT VitrelTargets NAMESPACE Vitrel:: DESTINATION ${VITREL_CMAKE_DIR})
if(TARGET vitrel_qt_lib)
  install(TARGETS vitrel_qt_lib EXPORT VitrelQtTargets
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(EXPORT VitrelQtTargets NAMESPACE Vitrel:: DESTINATION ${VITREL_CMAKE_DIR})
  install(FILES ${VITREL_SOURCE_DIR}/cmake/VitrelQtLink.cpp DESTINATION ${VITREL_CMAKE_DIR})
endif()
if(TARGET vitrel)
  install(TARGETS vitrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # Manual pages are installed compressed, as man expects them.
  find_program(VITREL_GZIP gzip)
  if(VITREL_GZIP)
    set(man ${CMAKE_CURRENT_BINARY_DIR}/vitrel.1.gz)
    add_custom_command(OUTPUT ${man}
      COMMAND ${VITREL_GZIP} -9n -c ${VITREL_SOURCE_DIR}/docs/vitrel.1 > ${man}
      DEPENDS ${VITREL_SOURCE_DIR}/docs/vitrel.1 VERBATIM)
    add_custom_target(vitrel_manual ALL DEPENDS ${man})
  else()
    set(man ${VITREL_SOURCE_DIR}/docs/vitrel.1)
  endif()
  install(FILES ${man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(FILES ${VITREL_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/vitrel)

# A static library leaves its third-party libraries to the program that links
# it: the package then finds them the way the build did.
get_target_property(kind vitrel_lib TYPE)
if(kind STREQUAL "STATIC_LIBRARY")
  set(VITREL_STATIC ON)
  get_property(VITREL_PKG_DEPENDENCIES GLOBAL PROPERTY VITREL_PKG_DEPENDENCIES)
else()
  set(VITREL_STATIC OFF)
  set(VITREL_PKG_DEPENDENCIES)
endif()

configure_package_config_file(${VITREL_SOURCE_DIR}/cmake/VitrelConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/VitrelConfig.cmake INSTALL_DESTINATION ${VITREL_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/VitrelConfigVersion.cmake
  COMPATIBILITY ${VITREL_COMPATIBILITY})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/VitrelConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/VitrelConfigVersion.cmake
  DESTINATION ${VITREL_CMAKE_DIR})

# pkg-config files, relocatable: the prefix is found from the file's place.
# Requires.private names what a static link needs; a shared library records
# its own dependencies, and naming them would demand their -dev packages.
set(VITREL_PC_PREFIX "\${pcfiledir}")
string(REPLACE "/" ";" libdir_parts "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
foreach(part IN LISTS libdir_parts)
  string(APPEND VITREL_PC_PREFIX "/..")
endforeach()
set(VITREL_PC_REQUIRES_PRIVATE)
foreach(dep IN LISTS VITREL_PKG_DEPENDENCIES)
  string(REGEX REPLACE "^[^=]*=" "" modules "${dep}")
  list(APPEND VITREL_PC_REQUIRES_PRIVATE ${modules})
endforeach()
list(JOIN VITREL_PC_REQUIRES_PRIVATE " " VITREL_PC_REQUIRES_PRIVATE)
set(VITREL_PC_LIBS_PRIVATE)
if(VITREL_STATIC)
  set(VITREL_PC_LIBS_PRIVATE "-pthread")
endif()
configure_file(${VITREL_SOURCE_DIR}/cmake/vitrel.pc.in ${CMAKE_CURRENT_BINARY_DIR}/vitrel.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/vitrel.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(TARGET vitrel_qt_lib)
  set(VITREL_PC_QT_REQUIRES_PRIVATE)
  if(VITREL_STATIC)
    # What vitrel_qt links (src/platform/qt), by its pkg-config names.
    set(VITREL_QT_PKG_MODULES Qt6Widgets Qt6Gui Qt6DBus x11 xext)
    list(JOIN VITREL_QT_PKG_MODULES " " VITREL_PC_QT_REQUIRES_PRIVATE)
  endif()
  configure_file(${VITREL_SOURCE_DIR}/cmake/vitrel-qt.pc.in
    ${CMAKE_CURRENT_BINARY_DIR}/vitrel-qt.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/vitrel-qt.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endif()

if(PROJECT_IS_TOP_LEVEL)
  include(${VITREL_SOURCE_DIR}/cmake/VitrelCPack.cmake)
endif()
