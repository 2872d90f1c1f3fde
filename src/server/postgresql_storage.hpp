#pragma once

#include <memory>
#include <string>

#include "server/storage.hpp"

namespace vorlen::server {

// `url` as libpq takes it: postgresql://user@host:port/database; up to `connections` open
// at once.
std::unique_ptr<Storage> openPostgresqlStorage(const std::string& url, int connections);

}  // namespace vorlen::server
