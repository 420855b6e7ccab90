/*
 * Mirrors a server folder by its manifest, with the single-file download and the form upload
 * alongside. A sync works in a fixed order on a worker thread: fetch the manifest, parse it,
 * delete local files it does not list, then check and fetch the listed ones in parallel tasks. The
 * outcomes meet in one map under a lock, keyed by local path. A failed manifest step leaves that
 * map empty, while a failed file is recorded in its own entry.
 */
#include "sdk/kit/util/file_sync.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "engine/core/crypto.h"
#include "engine/core/log.h"
#include "engine/reflect/outside_json.h"
#include "sdk/kit/util/file_util.h"
#include "sdk/kit/util/kit_http.h"

namespace sdk {
namespace {

// Manifest paths and paths from the file system are compared as strings in Sync, so both must
// share one separator.
std::string Slashes(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string Lower(std::string text) {
  for (char& each : text) each = static_cast<char>(std::tolower(static_cast<unsigned char>(each)));
  return text;
}

}  // namespace

const engine::Path& FileSync::kClientRootDir() {
  static const engine::Path root = FileUtil::PersistentDataPath();
  return root;
}

// Leaves exactly one slash at the seam: "a//" and "/b" give "a/b". An empty second part still gets
// it, so "a" and "" give "a/".
std::string FileSync::Combine(std::string_view uri1, std::string_view uri2) {
  while (uri1.ends_with('/')) uri1.remove_suffix(1);
  while (uri2.starts_with('/')) uri2.remove_prefix(1);
  return std::string(uri1) + "/" + std::string(uri2);
}

std::string FileSync::Combine(std::string_view uri1, std::string_view uri2, std::string_view uri3) {
  return Combine(uri1, Combine(uri2, uri3));
}

// An empty map counts as failure because Sync returns one when the manifest could not be fetched
// or parsed; a manifest that lists no files gives the same answer.
bool FileSync::IsSyncSuccessful(const SyncResult& result) {
  return !result.empty() && std::ranges::none_of(result, [](const auto& entry) {
    return entry.second == FileSyncResult::DownloadFailed;
  });
}

std::optional<FileSync::Manifest> FileSync::ParseManifest(std::string_view json, std::string* failure) {
  const auto refuse = [&](std::string why) -> std::optional<Manifest> {
    if (failure) *failure = std::move(why);
    return std::nullopt;
  };
  nlohmann::json manifest;
  try {
    manifest = engine::ReadOutsideJson(json);
  } catch (const nlohmann::json::exception& error) {
    return refuse(error.what());
  }
  if (!manifest.is_object()) return refuse("the manifest is not an object");
  const auto files = manifest.find("files");
  if (files == manifest.end() || !files->is_array()) return refuse("the manifest has no list of files");
  Manifest read;
  std::set<std::string> seen;
  for (const nlohmann::json& entry : *files) {
    // The first bad entry ends the parse, so the count accepted so far is the zero-based position:
    // trouble in the third entry is reported as file 2.
    const size_t index = read.files.size();
    if (!entry.is_object()) return refuse(fmt::format("file {} is not an object", index));
    const auto path = entry.find("path");
    const auto md5 = entry.find("md5");
    if (path == entry.end() || !path->is_string() || md5 == entry.end() || !md5->is_string())
      return refuse(fmt::format("file {} lacks its path or digest", index));
    // Separators are unified before the duplicate test, so "a\b" and "a/b" count as one path.
    FileEntry file{.path = Slashes(path->get<std::string>()), .md5 = md5->get<std::string>()};
    // An empty digest would call a missing file up to date; the same path twice would have two downloads
    // write one temporary file.
    if (file.path.empty() || file.md5.empty())
      return refuse(fmt::format("file {} has an empty path or digest", index));
    if (!seen.insert(file.path).second) return refuse(fmt::format("{} is listed twice", file.path));
    read.files.push_back(std::move(file));
  }
  return read;
}

std::future<FileSync::SyncResult> FileSync::SyncFileWithServer(std::string remoteUrl,
                                                               std::string syncFolder) {
  // The closure owns both strings, so the caller's may go. A future from std::async waits in its
  // destructor, so a caller that drops it blocks until the sync ends.
  return std::async(std::launch::async,
                    [remoteUrl = std::move(remoteUrl), syncFolder = std::move(syncFolder)] {
                      return Sync(remoteUrl, syncFolder);
                    });
}

std::future<std::vector<std::string>> FileSync::Refresh(std::string remoteUrl, std::string syncFolder) {
  return std::async(std::launch::async,
                    [remoteUrl = std::move(remoteUrl), syncFolder = std::move(syncFolder)] {
                      std::vector<std::string> downloaded;
                      for (const auto& [path, result] : Sync(remoteUrl, syncFolder)) {
                        if (result == FileSyncResult::Downloaded) downloaded.push_back(path);
                      }
                      return downloaded;
                    });
}

FileSync::SyncResult FileSync::Sync(const std::string& remoteUrl, const std::string& syncFolder) {
  const engine::Path localRoot = Combine(kClientRootDir().string(), syncFolder);
  const engine::Path localManifest = Combine(localRoot.string(), kManifestFile);
  const std::string remoteRoot = Combine(remoteUrl, syncFolder);
  const std::string manifestUrl = Combine(remoteRoot, kManifestFile);
  engine::LogInfo("[FileSync]Starting sync: {} to {}", remoteRoot, localRoot.string());
  SyncResult result;

  if (!HttpDownload::Download(manifestUrl, localManifest, /*checkEtag=*/true, /*retry=*/3)) {
    engine::LogInfo("[FileSync]Sync done");
    return result;
  }
  std::string failure;
  const std::optional<Manifest> manifest = ParseManifest(FileUtil::ReadFile(localManifest), &failure);
  if (!manifest) {
    engine::LogInfo("[FileSync]Failed parsing manifest");
    engine::LogInfo("{}", failure);
    return result;
  }

  std::set<std::string> wanted;
  // Starts from the same root text as the directory walk below, so that a listed file gives the
  // same string in both.
  for (const FileEntry& entry : manifest->files) wanted.insert(Combine(localRoot.string(), entry.path));
  engine::LogInfo("[FileSync]Syncing {} files", manifest->files.size());

  std::error_code error;
  if (std::filesystem::exists(localRoot, error)) {
    engine::LogInfo("[FileSync]deleting existing files in [{}]", localRoot.string());
    // Collected first and removed afterwards, since deleting during a recursive walk leaves it
    // unspecified what the iterator still visits.
    std::vector<engine::Path> doomed;
    for (const auto& file : std::filesystem::recursive_directory_iterator(localRoot, error)) {
      if (!file.is_regular_file()) continue;
      const std::string path = Slashes(file.path().string());
      // The manifest is stored inside the mirrored folder and need not list itself, so it is
      // spared by name.
      if (path.ends_with("/manifest.json") || wanted.contains(path)) continue;
      doomed.push_back(file.path());
    }
    for (const engine::Path& path : doomed) {
      engine::LogInfo("Delete: {}", Slashes(path.string()));
      std::filesystem::remove(path, error);
    }
    engine::LogInfo("[FileSync]delete done");
  }

  std::mutex resultLock;
  std::vector<std::future<void>> steps;
  for (const FileEntry& entry : manifest->files) {
    // Each task copies its entry but shares the roots, the lock and the result by reference. That
    // holds because they are declared before the futures: even if get() throws below, the futures
    // are destroyed first and wait for their tasks.
    steps.push_back(std::async(std::launch::async, [&, entry] {
      const std::string fileUrl = Combine(remoteRoot, entry.path);
      // An absolute manifest path replaces the root when joined, and ".." climbs out of it: "../x"
      // under "/data/res" becomes "/data/x". Such an entry is recorded as DownloadFailed without a
      // request.
      const engine::Path localName = (localRoot / entry.path).lexically_normal();
      const FileSyncResult outcome = FileUtil::IsInside(localName, localRoot)
                                         ? downloadFileIfMD5NotMatch(fileUrl, localName, entry.md5)
                                         : FileSyncResult::DownloadFailed;
      const std::scoped_lock locked(resultLock);
      result.emplace(localName.string(), outcome);
    }));
  }
  for (std::future<void>& step : steps) step.get();
  engine::LogInfo("[FileSync]Sync done");
  return result;
}

FileSync::FileSyncResult FileSync::downloadFileIfMD5NotMatch(const std::string& fileUrl,
                                                             const engine::Path& localName,
                                                             const std::string& md5) {
  // The local digest is upper case and the manifest's may be either, hence the folding. A missing
  // local file has an empty digest, which differs from a listed one, so it is fetched.
  if (Lower(FileUtil::GetMD5HashFromFile(localName)) == Lower(md5)) return FileSyncResult::UpToDate;
  // The temporary file sits in the same folder, so the rename replaces the old file in one step on
  // one file system.
  const engine::Path tmp = localName.string() + "_2";
  std::error_code error;
  if (HttpDownload::Download(fileUrl, tmp, /*checkEtag=*/false, /*retry=*/2)) {
    std::filesystem::rename(tmp, localName, error);
    if (!error) {
      engine::LogInfo("[FileSync]Http Download: {}", localName.string());
      return FileSyncResult::Downloaded;
    }
  }
  std::filesystem::remove(tmp, error);
  engine::LogInfo("[FileSync]download fail : {}", tmp.string());
  return FileSyncResult::DownloadFailed;
}

bool HttpDownload::Download(const std::string& url, const engine::Path& localfile, bool checkEtag) {
  try {
    engine::HttpRequest request{.url = url};
    if (checkEtag) request.headers.Set("If-None-Match", FileUtil::GetMD5HashFromFile(localfile));
    engine::HttpOutcome outcome = SendAndWait(std::move(request));
    if (outcome.error) throw *outcome.error;
    const engine::HttpResponse& response = *outcome.response;
    // Accepted only when the tag was sent; otherwise a 304 falls to the ordinary status test
    // below.
    if (checkEtag && response.status == 304) {
      engine::LogInfo("File not changed: {}", localfile.string());
      return true;
    }
    if (!response.IsSuccess()) {
      engine::LogInfo("[FileSync]{} answered {}", url, response.status);
      return false;
    }
    // Written beside the old file and put in its place whole, so a lost connection leaves the old one.
    if (const std::error_code error = engine::WriteFileAtomically(localfile, response.body)) {
      engine::LogInfo("[FileSync]cannot write {}: {}", localfile.string(), error.message());
      return false;
    }
    return true;
  } catch (const std::exception& error) {
    engine::LogInfo("[FileSync]{}: {}", url, engine::LogText(error));
    return false;
  }
}

bool HttpDownload::Download(const std::string& url, const engine::Path& localfile, bool checkEtag,
                            int retry) {
  // An unsuccessful status or a failed write is retried just like a lost connection, as each comes
  // back as false.
  for (int attempt = 0; attempt < std::max(retry, 1); ++attempt) {
    if (Download(url, localfile, checkEtag)) return true;
  }
  return false;
}

// The name goes between quotes in a header line, where a raw quote would end it early and a line
// break would end the line: "C:\tmp\a"b.txt" becomes "a%22b.txt".
std::string HttpUpload::PartFileName(std::string_view path) {
  if (const size_t slash = path.rfind('\\'); slash != std::string_view::npos) path.remove_prefix(slash + 1);
  std::string name;
  for (const char each : path) {
    if (each == '"') {
      name += "%22";
    } else if (each == '\r') {
      name += "%0D";
    } else if (each == '\n') {
      name += "%0A";
    } else {
      name += each;
    }
  }
  return name;
}

// The blank line ends the part's headers, and the line break before the closing delimiter belongs
// to the delimiter, not to the file. The file name is inserted as it stands, so pass it through
// PartFileName first.
std::string HttpUpload::Body(std::string_view boundary, std::string_view fileName, std::string_view bytes) {
  std::string body = "\r\n--";
  body += boundary;
  body += "\r\nContent-Disposition:form-data;name=\"file\";filename=\"";
  body += fileName;
  body += "\"\r\nContent-Type:application/octet-stream\r\n\r\n";
  body += bytes;
  body += "\r\n--";
  body += boundary;
  body += "--\r\n";
  return body;
}

std::string HttpUpload::Upload(const std::string& url, const std::string& path) {
  // Ticks of 100 ns since the first day of year 1, in local time, as the services' uploads are told apart.
  constexpr int64_t kTicksTo1970 = 621355968000000000;
  const std::time_t seconds = std::time(nullptr);
  std::tm parts{};
  localtime_r(&seconds, &parts);
  // tm_gmtoff is the local offset in seconds: at UTC+8 it adds 28800, which the division below
  // turns into 288000000000 ticks.
  const auto sinceEpoch =
      std::chrono::system_clock::now().time_since_epoch() + std::chrono::seconds(parts.tm_gmtoff);
  const int64_t ticks =
      kTicksTo1970 + std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100;
  // Local midnight of 1 January 1970 would give 89F7FF5F7B58000. The header and the body must
  // carry the same text, or the server cannot find the part.
  const std::string boundary = fmt::format("{:X}", ticks);

  const engine::Bytes bytes = FileUtil::ReadByte(path);
  engine::HttpRequest request{.method = "POST", .url = url};
  request.headers.Set("Content-Type", "multipart/form-data;charset=utf-8;boundary=" + boundary);
  request.body = Body(boundary, PartFileName(path),
                      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  engine::HttpOutcome outcome = SendAndWait(std::move(request));
  if (outcome.error) throw *outcome.error;
  return engine::EnsureSuccess(std::move(*outcome.response)).body;
}

}  // namespace sdk
