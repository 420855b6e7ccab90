// Plain web serving beside the services: a folder of files that clients mirror by a manifest, with the
// upper-case hexadecimal MD5 of each file as its ETag; a form upload; and the log collector's batches.
//
//   GET  /files/PATH  the file under the state folder's "files/", 304 when If-None-Match names its digest
//   POST /upload      a multipart form with one part "file": {"name", "size", "md5"} of what arrived
//   POST /logs        a batch of log lines (LOG-ID and SESSION-ID headers): {"err": 0, "msg": ""}

#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "service_peer/peer.h"
#include "service_peer/router.h"

namespace service_peer {
namespace {

namespace fs = std::filesystem;

std::string Md5Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 15];
  }
  return hex;
}

Reply ServeFile(Call& call) {
  const fs::path root = (call.peer.Settings().stateDir / "files").lexically_normal();
  const fs::path file = (root / call.captures.at(0)).lexically_normal();
  const auto [end, unused] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  if (end != root.end() || !fs::is_regular_file(file)) throw ServiceError(404, kNotFound, "no such file");
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string body = bytes.str();
  const std::string etag = Md5Hex(body);
  if (call.Header("If-None-Match") == etag) return Reply{.status = 304, .headers = {{"ETag", etag}}};
  return Reply{
      .status = 200, .body = body, .contentType = "application/octet-stream", .headers = {{"ETag", etag}}};
}

// The one part of a form as the kit writes it: its file name and its bytes.
Reply Upload(Call& call) {
  const std::string type = call.Header("Content-Type").value_or("");
  const size_t at = type.find("boundary=");
  if (at == std::string::npos) throw ServiceError(400, kInvalidInput, "no boundary");
  const std::string boundary = "--" + type.substr(at + 9);
  const std::string& body = call.body;
  const size_t start = body.find(boundary + "\r\n");
  const size_t headerEnd = body.find("\r\n\r\n", start);
  const size_t close = body.rfind("\r\n" + boundary + "--");
  if (start == std::string::npos || headerEnd == std::string::npos || close == std::string::npos ||
      close < headerEnd) {
    throw ServiceError(400, kInvalidInput, "not a form of one part");
  }
  const std::string header = body.substr(start, headerEnd - start);
  const size_t name = header.find("filename=\"");
  const size_t nameEnd = name == std::string::npos ? name : header.find('"', name + 10);
  if (nameEnd == std::string::npos || header.find("name=\"file\"") == std::string::npos) {
    throw ServiceError(400, kInvalidInput, "no file part");
  }
  const std::string_view bytes = std::string_view(body).substr(headerEnd + 4, close - headerEnd - 4);
  return JsonReply({{"name", header.substr(name + 10, nameEnd - name - 10)},
                    {"size", bytes.size()},
                    {"md5", Md5Hex(bytes)}});
}

}  // namespace

void AddFilesArea(Router& router) {
  router.Get("/files/(.+)", ServeFile);
  router.Post("/upload", Upload);
  router.Post("/logs", [](Call&) { return JsonReply({{"err", 0}, {"msg", ""}}); });
}

}  // namespace service_peer
