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

# `cmake --install`: the server, a systemd unit for each of its instances (vorlen-server@PORT)
# and the nginx site to put in front of them (docs/server.md). The site is an example to copy
# into /etc/nginx and fill in (names, certificates), so it goes beside the docs, not into /etc.
include(GNUInstallDirs)
install(TARGETS vorlen-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
configure_file(${CMAKE_SOURCE_DIR}/dist/vorlen-server@.service.in
  ${CMAKE_BINARY_DIR}/dist/vorlen-server@.service @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/vorlen-server@.service
  DESTINATION lib/systemd/system)
install(FILES ${CMAKE_SOURCE_DIR}/dist/vorlen-server.nginx
  DESTINATION ${CMAKE_INSTALL_DATADIR}/vorlen-server)
install(FILES ${CMAKE_SOURCE_DIR}/docs/server.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
