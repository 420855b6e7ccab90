// Three transfers of the kit over plain HTTP(S), beside the services' transport: mirroring a folder of a web
// server by a manifest of MD5 digests, downloading one file with an ETag check, and posting one file as a
// multipart form. They run on worker threads; callers that touch the scene return to the main thread.
#pragma once

#include <future>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/files.h"
#include "engine/reflect/described.h"

namespace sdk {

class FileSync {
 public:
  static constexpr std::string_view kManifestFile = "manifest.json";

  struct FileEntry {
    std::string path;  // Relative to the synced folder, "\\" or "/" between its parts.
    std::string md5;   // Hexadecimal, in either case.
  };
  struct Manifest {
    std::vector<FileEntry> files;
  };
  ENGINE_NESTED_ENUM(FileSyncResult, UpToDate = 0, Downloaded = 1, DownloadFailed = 2);
  using SyncResult = std::map<std::string, FileSyncResult>;

  // The persistent data folder, taken at first use.
  static const engine::Path& kClientRootDir();

  // The local paths that this sync downloaded.
  static std::future<std::vector<std::string>> Refresh(std::string remoteUrl, std::string syncFolder);
  // Mirrors remoteUrl/syncFolder into the persistent folder: files that the manifest does not list are
  // deleted, those whose digest differs are fetched. A manifest that cannot be trusted whole changes nothing.
  static std::future<SyncResult> SyncFileWithServer(std::string remoteUrl, std::string syncFolder);
  static bool IsSyncSuccessful(const SyncResult& result);
  static FileSyncResult downloadFileIfMD5NotMatch(const std::string& fileUrl, const engine::Path& localName,
                                                  const std::string& md5);

  static std::string Combine(std::string_view uri1, std::string_view uri2);
  static std::string Combine(std::string_view uri1, std::string_view uri2, std::string_view uri3);

  // The manifest's entries, their paths with "/" only; none for a manifest that is not whole: not an
  // object with a "files" array, an entry without a path or digest, or a path listed twice. `failure`, when
  // given, then tells what was wrong.
  static std::optional<Manifest> ParseManifest(std::string_view json, std::string* failure = nullptr);

 private:
  static SyncResult Sync(const std::string& remoteUrl, const std::string& syncFolder);
};

class HttpDownload {
 public:
  // One attempt. With checkEtag the server is asked for the file only when its digest differs from the local
  // one, and "not modified" counts as success. The old file stays whole until the new one has arrived.
  static bool Download(const std::string& url, const engine::Path& localfile, bool checkEtag);
  // Up to `retry` attempts, at least one, one right after the other.
  static bool Download(const std::string& url, const engine::Path& localfile, bool checkEtag, int retry);
};

class HttpUpload {
 public:
  // Posts the file as the form's "file" and answers the reply's text. Blocks; throws for any failure,
  // an unsuccessful status included.
  static std::string Upload(const std::string& url, const std::string& path);
  // The part's file name: after the last backslash, with quotes and line breaks percent-encoded.
  static std::string PartFileName(std::string_view path);
  // The multipart body around the file's bytes.
  static std::string Body(std::string_view boundary, std::string_view fileName, std::string_view bytes);
};

}  // namespace sdk
