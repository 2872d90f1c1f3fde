/*
 * Connects the HTTP server to the score service: each GET or POST is copied into a plain Request,
 * handled, and its Response copied back. Routes are not told apart here; the service gets the path
 * with the rest. The handlers keep a reference to the service, which must therefore outlive the
 * server's run, and pool threads may call it at the same time.
 */
#include "server/http.hpp"

#include <httplib.h>

#include <iostream>

#include "server/service.hpp"

namespace vorlen::server {

void routeHttp(httplib::Server& http, ScoreService& service, const ServiceSettings& settings,
               int threads) {
    // httplib calls this when it starts listening and owns the pool it returns.
    http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    http.set_payload_max_length(settings.maxBodyBytes);
    http.set_read_timeout(10, 0);
    http.set_write_timeout(10, 0);
    auto carry = [&service](const httplib::Request& req, httplib::Response& res) {
        Request r;
        r.method = req.method;
        r.path = req.path;
        for (const auto& [key, value] : req.params) r.query.emplace(key, value);
        r.body = req.body;
        r.authorization = req.get_header_value("Authorization");
        r.acceptLanguage = req.get_header_value("Accept-Language");
        r.address = req.remote_addr;
        Response out;
        // An exception ends as a 500 with a JSON reason; its own text goes to the log and not to
        // the client.
        try {
            out = service.handle(r);
        } catch (const std::exception& e) {
            std::cerr << "vorlen-server: " << e.what() << "\n";
            out = {500, "application/json", R"({"accepted":false,"reason":"server error"})"};
        }
        // Every match's fate, for whoever runs the server.
        if (r.path == "/v1/matches")
            std::cerr << "vorlen-server: match from " << r.address << ": " << out.status << " "
                      << out.body.substr(0, 200) << "\n";
        res.status = out.status;
        res.set_content(out.body, out.contentType.c_str());
    };
    http.Get(".*", carry);
    http.Post(".*", carry);
    // What httplib refuses itself (a body over the bound, a bad request line) gets a reason too.
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // This handler also runs for error statuses the service set itself, so a body already
        // there is kept.
        if (res.body.empty())
            res.set_content(res.status == 413
                                ? R"({"accepted":false,"reason":"the body is too large"})"
                                : R"({"accepted":false,"reason":"refused"})",
                            "application/json");
    });
}

}  // namespace vorlen::server
