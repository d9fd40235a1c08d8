# A program outside Vitrel's tree: the tutorial's hello_skin, built against
# Vitrel the ways another project takes it up. consumers.sh copies this file
# into a folder of its own as CMakeLists.txt.
cmake_minimum_required(VERSION 3.25)
project(VitrelConsumer LANGUAGES CXX)

set(CONSUMER_VITREL "package" CACHE STRING "package, subdirectory or fetchcontent")
set(CONSUMER_VITREL_SOURCE "" CACHE PATH "Vitrel's source tree (subdirectory, fetchcontent)")
set(CONSUMER_VITREL_VERSION "0.1" CACHE STRING "the version find_package asks for")
set(CONSUMER_PROGRAM "" CACHE FILEPATH "the program's source file")

if(CONSUMER_VITREL STREQUAL "subdirectory")
  add_subdirectory(${CONSUMER_VITREL_SOURCE} vitrel)
elseif(CONSUMER_VITREL STREQUAL "fetchcontent")
  include(FetchContent)
  FetchContent_Declare(vitrel SOURCE_DIR ${CONSUMER_VITREL_SOURCE})
  FetchContent_MakeAvailable(vitrel)
else()
  find_package(Vitrel ${CONSUMER_VITREL_VERSION} REQUIRED COMPONENTS Vitrel OPTIONAL_COMPONENTS Qt)
endif()

add_executable(hello_skin ${CONSUMER_PROGRAM})
# The public headers compile cleanly under a user's strict warnings too.
target_compile_options(hello_skin PRIVATE -Wall -Wextra -Wpedantic -Werror)
target_link_libraries(hello_skin PRIVATE Vitrel::Vitrel)
if(TARGET Vitrel::Qt)
  target_link_libraries(hello_skin PRIVATE Vitrel::Qt)
endif()
