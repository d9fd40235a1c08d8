# The Debian package: cpack -G DEB in a build configured with
# BUILD_SHARED_LIBS=ON and CMAKE_INSTALL_PREFIX=/usr (the "package" preset).
set(CPACK_PACKAGE_NAME vitrel)
set(CPACK_PACKAGE_VENDOR "the Vitrel developers")
set(CPACK_PACKAGE_CONTACT "the Vitrel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "skinned desktop windows with per-pixel alpha (C++20 library and vitrel program)")
set(CPACK_PACKAGE_DESCRIPTION
  "Vitrel composes layer controls (images, cross-fading and zooming buttons, shadows, \
anti-aliased text) into one per-pixel-alpha window described by a form file. The package \
holds the libraries, their headers, CMake and pkg-config files, and the vitrel program that \
checks, converts, renders and runs form files.")
set(CPACK_RESOURCE_FILE_LICENSE ${VITREL_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build/;/\\\\.git")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Dependencies from what the libraries and the program link, as dpkg-shlibdeps
# finds them; the package's own libraries are looked up in its staging tree.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_CURRENT_BINARY_DIR})
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cmake, pkg-config, g++ (>= 4:12)")

# A static library is only usable with the -dev packages of what it links.
if(VITREL_STATIC)
  set(modules ${VITREL_QT_PKG_MODULES})
  foreach(dep IN LISTS VITREL_PKG_DEPENDENCIES)
    string(REGEX REPLACE "^[^=]*=" "" names "${dep}")
    string(REPLACE " " ";" names "${names}")
    list(APPEND modules ${names})
  endforeach()
  set(dev_packages)
  foreach(module IN LISTS modules)
    execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --variable=pcfiledir ${module}
      OUTPUT_VARIABLE dir OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
    if(rc EQUAL 0)
      execute_process(COMMAND dpkg-query -S ${dir}/${module}.pc
        OUTPUT_VARIABLE owner OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc ERROR_QUIET)
      if(rc EQUAL 0)
        string(REGEX REPLACE ":.*" "" owner "${owner}")
        list(APPEND dev_packages ${owner})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES dev_packages)
  list(JOIN dev_packages ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
endif()

include(CPack)
