/*
 * Declares how to open the SQLite storage, whose class stays private.
 */
#pragma once

#include <memory>
#include <string>

#include "server/storage.hpp"

namespace vorlen::server {

std::unique_ptr<Storage> openSqliteStorage(const std::string& path);

}  // namespace vorlen::server
