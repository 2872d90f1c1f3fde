#pragma once

#include <memory>
#include <string>

#include "server/storage.hpp"

namespace vorlen::server {

// `url` as libpq takes it: postgresql://user@host:port/database.
std::unique_ptr<Storage> openPostgresqlStorage(const std::string& url);

}  // namespace vorlen::server
