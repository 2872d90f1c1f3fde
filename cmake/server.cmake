# vorlen-server and its library: the game's layers, an HTTP server (cpp-httplib, found with
# nlohmann-json in CMakeLists.txt), SQLite, OpenSSL's hashes and, unless switched off,
# PostgreSQL through libpqxx.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
option(VORLEN_POSTGRESQL "Let the score server keep its data in PostgreSQL (libpqxx)" ON)
if(VORLEN_POSTGRESQL)
  pkg_check_modules(PQXX REQUIRED IMPORTED_TARGET libpqxx)
endif()

file(GLOB VORLEN_SERVER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/server/*.cpp)
list(REMOVE_ITEM VORLEN_SERVER_SOURCES ${CMAKE_SOURCE_DIR}/src/server/main.cpp)
if(NOT VORLEN_POSTGRESQL)
  list(REMOVE_ITEM VORLEN_SERVER_SOURCES ${CMAKE_SOURCE_DIR}/src/server/postgresql_storage.cpp)
endif()
add_library(vorlen_server STATIC ${VORLEN_SERVER_SOURCES})
target_link_libraries(vorlen_server PUBLIC vorlen_game nlohmann_json::nlohmann_json
  PkgConfig::SQLITE3 PkgConfig::HTTPLIB OpenSSL::Crypto)
if(VORLEN_POSTGRESQL)
  target_link_libraries(vorlen_server PUBLIC PkgConfig::PQXX)
  target_compile_definitions(vorlen_server PUBLIC VORLEN_SERVER_POSTGRESQL)
endif()
target_compile_options(vorlen_server PRIVATE ${VORLEN_WARNINGS})
add_dependencies(vorlen_server vorlen_layers_check)

add_executable(vorlen-server ${CMAKE_SOURCE_DIR}/src/server/main.cpp)
target_link_libraries(vorlen-server PRIVATE vorlen_server)
target_compile_options(vorlen-server PRIVATE ${VORLEN_WARNINGS})
add_dependencies(vorlen-server vorlen_assets)
