#pragma once
// The score service on HTTP (cpp-httplib): every GET and POST is carried to the service as it
// came; the body's size is bounded before it is read in full.

namespace httplib {
class Server;
}

namespace vorlen::server {

class ScoreService;
struct ServiceSettings;

void routeHttp(httplib::Server& http, ScoreService& service, const ServiceSettings& settings,
               int threads);

}  // namespace vorlen::server
