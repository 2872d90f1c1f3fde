#include "server/http.hpp"

#include <httplib.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "server/front_door.hpp"
#include "server/service.hpp"

namespace vorlen::server {

void routeHttp(FrontDoor& http, ScoreService& service, const ServiceSettings& settings) {
    http.set_payload_max_length(settings.maxBodyBytes);
    const std::vector<std::string>& proxies = http.settings().trustedProxies;
    auto carry = [&service, &proxies](const httplib::Request& req, httplib::Response& res) {
        Request r;
        r.method = req.method;
        r.path = req.path;
        for (const auto& [key, value] : req.params) r.query.emplace(key, value);
        r.body = req.body;
        r.authorization = req.get_header_value("Authorization");
        r.acceptLanguage = req.get_header_value("Accept-Language");
        // Several X-Forwarded-For headers read as one list, in their order.
        std::string forwardedFor;
        for (size_t i = 0; i < req.get_header_value_count("X-Forwarded-For"); ++i) {
            if (i > 0) forwardedFor += ',';
            forwardedFor += req.get_header_value("X-Forwarded-For", i);
        }
        r.address = clientAddress(req.remote_addr, forwardedFor, proxies);
        Response out;
        try {
            out = service.handle(r);
        } catch (const std::exception& e) {
            std::cerr << "vorlen-server: " << e.what() << "\n";
            out = {500, "application/json", R"({"accepted":false,"reason":"server error"})"};
        }
        // Every match's fate, for whoever runs the server: one write a line, so that the lines
        // of workers at once do not run into each other.
        if (r.path == "/v1/matches") {
            std::ostringstream line;
            line << "vorlen-server: match from " << r.address << ": " << out.status << " "
                 << out.body.substr(0, 200) << "\n";
            std::cerr << line.str();
        }
        res.status = out.status;
        res.set_content(out.body, out.contentType.c_str());
    };
    http.Get(".*", carry);
    http.Post(".*", carry);
    // What httplib refuses itself (a body over the bound, a bad request line) gets a reason too.
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty())
            res.set_content(res.status == 413
                                ? R"({"accepted":false,"reason":"the body is too large"})"
                                : R"({"accepted":false,"reason":"refused"})",
                            "application/json");
    });
}

}  // namespace vorlen::server
