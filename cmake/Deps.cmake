# Every outside library, gathered in one interface target that all our libraries link.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(Protobuf REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(spdlog REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
# Clipper is built from our own copy (third_party/polyclipping/README.md says why).
add_subdirectory(${PROJECT_SOURCE_DIR}/third_party/polyclipping ${PROJECT_BINARY_DIR}/third_party/polyclipping)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf)
# The mixer and curl are opened by the game once it runs (LateLibrary), not linked: each
# pulls in dozens of libraries that would load before main. Their headers are used.
pkg_check_modules(MIXER REQUIRED SDL2_mixer)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy egl)

add_library(rw_deps INTERFACE)
target_link_libraries(rw_deps INTERFACE
  PkgConfig::SDL2 PkgConfig::EPOXY polyclipping
  SQLite::SQLite3 OpenSSL::Crypto protobuf::libprotobuf
  nlohmann_json::nlohmann_json spdlog::spdlog Threads::Threads ${CMAKE_DL_LIBS})
target_include_directories(rw_deps INTERFACE /usr/include/stb ${MIXER_INCLUDE_DIRS}
  $<TARGET_PROPERTY:CURL::libcurl,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(rw_deps INTERFACE SPDLOG_FMT_EXTERNAL)

# Heavy headers compiled once and shared by every library.
add_library(rw_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(rw_pch PUBLIC rw_deps)
target_precompile_headers(rw_pch PUBLIC <nlohmann/json.hpp> <spdlog/spdlog.h> <string> <vector>
  <memory> <functional> <unordered_map> <map> <algorithm>)
