#pragma once
// The score service on HTTP (cpp-httplib behind the server's front door): every GET and POST
// is carried to the service as it came, from the client's address; the body's size is bounded
// before it is read in full.

namespace vorlen::server {

class FrontDoor;
class ScoreService;
struct ServiceSettings;

void routeHttp(FrontDoor& http, ScoreService& service, const ServiceSettings& settings);

}  // namespace vorlen::server
