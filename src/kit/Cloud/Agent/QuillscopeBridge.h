#pragma once

#include "platform/json/Json.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tanu::kit {

// A failure of the agent browser bridge: domain "QuillscopeBridge", a code
// (401 no usable token, 400 bad path or address, 403 the port belongs to another
// user, 502 no HTTP answer, else the answer's HTTP status) and an English text.
class QuillscopeBridgeError : public std::runtime_error {
  public:
    QuillscopeBridgeError(int code, const std::string& description) : std::runtime_error(description), code_(code) {}
    static constexpr const char* domain = "QuillscopeBridge";
    int code() const { return code_; }
    std::string localizedDescription() const { return what(); }

  private:
    int code_;
};

// The client of the sibling agent browser's local HTTP interface on
// 127.0.0.1. Requests carry the token of "<base>/token" (the user's own file
// of mode 0600, read anew on every request), and go out only when the socket
// listening on the port belongs to this user. Pages are opened only for http
// and https addresses. Every call blocks: run it on a worker.
class QuillscopeBridge {
  public:
    static constexpr int defaultPort = 47891;

    // Without a base folder: ~/.quillscope, falling back to ~/.duvaduzoviz.
    explicit QuillscopeBridge(int port = defaultPort,
                              const std::optional<std::filesystem::path>& baseDirectory = std::nullopt);
    static QuillscopeBridge& shared();

    int port() const { return port_; }
    const std::filesystem::path& baseDirectoryURL() const { return base_; }
    std::filesystem::path tokenFileURL() const { return base_ / "token"; }

    // The first token longer than 15 characters (trimmed) of the base and the
    // fallback folder's files; a file that is not the user's own with mode
    // 0600 is passed over.
    std::optional<std::string> readToken() const;

    struct Health {
        bool running = false;
        std::optional<std::string> version;
    };
    // GET /api/health without a token, 1.5 s; never throws.
    Health checkHealth() const;

    // An authenticated JSON request; the answer's object (an empty one for a
    // body that is not a JSON object). Throws QuillscopeBridgeError and
    // platform::HttpError for transport failures.
    platform::Json call(const std::string& path, const std::string& method, const std::optional<platform::Json>& body,
                        double timeoutSeconds) const;

    // Opens the page in a throw-away agent and returns its compact text; the
    // agent is released (and its profile deleted) before the call returns,
    // whatever its outcome.
    std::string ephemeralWebLookup(const std::string& url, const std::string& agentId) const;

    // Hands an external link to the running browser; false when it is not
    // running, the address is not http or https, or the browser refused.
    bool openExternalLink(const std::string& url, const std::string& agentId, bool bringToFront) const;

    // http and https addresses only (file:, javascript:, data: and the rest refused).
    static bool isOpenableAddress(const std::string& url);

  private:
    // The token, or why each token file that is there was refused.
    struct TokenSearch {
        std::optional<std::string> token;
        std::vector<std::string> refusals;
    };
    TokenSearch findToken() const;

    int port_;
    std::filesystem::path base_;
    std::optional<std::filesystem::path> fallback_;
};

} // namespace tanu::kit
