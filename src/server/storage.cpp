/*
 * Picks the storage by the prefix of the database's URL and throws for one it does not know.
 */
#include "server/storage.hpp"

#include <stdexcept>

#include "server/sqlite_storage.hpp"
#ifdef VORLEN_SERVER_POSTGRESQL
#include "server/postgresql_storage.hpp"
#endif

namespace vorlen::server {

std::unique_ptr<Storage> openStorage(const std::string& url, int connections) {
    // rfind from position 0 tests the prefix only. The 7 characters of "sqlite:" are cut off, so
    // "sqlite::memory:" opens ":memory:".
    if (url.rfind("sqlite:", 0) == 0) return openSqliteStorage(url.substr(7));
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
#ifdef VORLEN_SERVER_POSTGRESQL
        return openPostgresqlStorage(url, connections);
#else
        (void)connections;
        throw std::runtime_error("this server was built without PostgreSQL");
#endif
    }
    throw std::runtime_error("the database is sqlite:PATH or postgresql://...; not '" + url +
                             "'");
}

}  // namespace vorlen::server
