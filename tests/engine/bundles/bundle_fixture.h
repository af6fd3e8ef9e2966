/*
 * Turns lists of entries into compressed archives in memory and hands byte strings out over
 * loopback HTTP from a background thread. A test usually passes the result of tarGz to serve, and
 * the catch-all route returns it for that path. The test thread and the request handlers share the
 * maps of files, failures and hits, which a mutex guards. An atomic flag lets handlers that would
 * otherwise never finish end when the server is destroyed.
 */
#pragma once

// Archives built entry by entry (also the kinds of entry a bundle must refuse), and an HTTP
// server on 127.0.0.1 that serves bundles and the ways a download goes wrong.

#include <archive.h>
#include <archive_entry.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace bundle_test {

// The kind defaults to File, so a name and content are enough for a plain file. Folders and fifos
// ignore the content.
struct Entry {
  enum Kind { File, Folder, Symlink, Hardlink, Fifo };
  std::string name;
  std::string content;  // a file's bytes, or a link's target
  Kind kind = File;
};

// A gzip-compressed tar archive holding exactly these entries, in this order.
inline std::string tarGz(const std::vector<Entry>& entries) {
  // Upper limit for the compressed archive: libarchive writes into this fixed 1 MiB buffer and
  // reports the bytes filled through `used`.
  std::vector<char> buffer(1 << 20);
  size_t used = 0;
  archive* writer = archive_write_new();
  archive_write_add_filter_gzip(writer);
  archive_write_set_format_pax_restricted(writer);
  archive_write_open_memory(writer, buffer.data(), buffer.size(), &used);
  for (const Entry& e : entries) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, e.name.c_str());
    archive_entry_set_perm(entry, 0644);
    switch (e.kind) {
      case Entry::File:
        archive_entry_set_filetype(entry, AE_IFREG);
        // A tar header stores the size ahead of the data, so it must be set before the header is
        // written.
        archive_entry_set_size(entry, static_cast<la_int64_t>(e.content.size()));
        break;
      case Entry::Folder:
        archive_entry_set_filetype(entry, AE_IFDIR);
        break;
      case Entry::Symlink:
        archive_entry_set_filetype(entry, AE_IFLNK);
        archive_entry_set_symlink(entry, e.content.c_str());
        break;
      case Entry::Hardlink:
        // Tar has no separate file type for this in libarchive: a regular entry becomes a hard
        // link by having a link target.
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_hardlink(entry, e.content.c_str());
        break;
      case Entry::Fifo:
        archive_entry_set_filetype(entry, AE_IFIFO);
        break;
    }
    archive_write_header(writer, entry);
    // A link's content already went into the header as its target, so only files have data to
    // write.
    if (e.kind == Entry::File && !e.content.empty())
      archive_write_data(writer, e.content.data(), e.content.size());
    archive_entry_free(entry);
  }
  // Closing flushes the gzip filter and writes the end of the archive. `used` is final only after
  // this, so the result must not be copied earlier.
  archive_write_close(writer);
  archive_write_free(writer);
  return std::string(buffer.data(), used);
}

// The span borrows the string's memory, so the string must outlive it and stay unchanged.
inline std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Serves what it is given under each path; every other path is a 404. Paths set to fail
// answer with that status for their first few requests. "/stall" never answers until the
// server stops; "/truncated" announces twice the bytes of `truncatedBody` and sends half;
// "/endless" sends a body without end, announcing no length.
class BundleServer {
 public:
  BundleServer() {
    server_.Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
      while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      response.set_content("late", "text/plain");
    });
    server_.Get("/truncated", [this](const httplib::Request&, httplib::Response& response) {
      // Copied because the content provider runs after this handler has returned; the lambda keeps
      // its own copy.
      const std::string body = truncatedBody;
      // With the default 20-byte body, 40 bytes are announced. The first call sends 20, and the
      // second arrives with offset 20 and aborts.
      response.set_content_provider(body.size() * 2, "application/gzip",
                                    [body](size_t offset, size_t, httplib::DataSink& sink) {
                                      if (offset > 0)
                                        return false;  // drops the connection mid-body
                                      return sink.write(body.data(), body.size());
                                    });
    });
    server_.Get("/endless", [this](const httplib::Request&, httplib::Response& response) {
      response.set_chunked_content_provider(
          "application/json", [this](size_t, httplib::DataSink& sink) {
            // Each call sends one more opening bracket and 64 KiB of spaces, so the body remains
            // the start of a valid JSON text and never completes.
            static const std::string chunk = "[" + std::string(64 * 1024, ' ');
            return !stopping_ && sink.write(chunk.data(), chunk.size());
          });
    });
    // Registered last because httplib takes the first route that matches, and this pattern matches
    // every path. Requests to the three special paths therefore never reach the hit counter.
    server_.Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      ++hits_[request.path];
      // Checked before the files, so a path can fail without being served. After failFirst(path,
      // 2, 503), two requests get 503 and the third gets the file, or 404 if there is none. Failed
      // requests count as hits too.
      if (auto failing = failures_.find(request.path);
          failing != failures_.end() && failing->second.remaining > 0) {
        --failing->second.remaining;
        response.status = failing->second.status;
        return;
      }
      auto found = files_.find(request.path);
      if (found == files_.end()) {
        response.status = 404;
        return;
      }
      response.set_content(found->second, "application/gzip");
    });
    // The system picks a free port, so servers running at once do not collide. Binding before the
    // thread starts means the port is known by the time url() is called.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Returns once the server accepts requests; the deadline keeps a failed start from hanging the
    // constructor.
    while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~BundleServer() {
    // Must be set before the join: the listening thread waits for its running handlers, and a
    // stalled or endless one ends only when it sees this flag.
    stopping_ = true;
    server_.stop();
    thread_.join();
  }
  BundleServer(const BundleServer&) = delete;
  BundleServer& operator=(const BundleServer&) = delete;

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  void serve(const std::string& path, std::string body) {
    std::lock_guard lock(mutex_);
    files_[path] = std::move(body);
  }
  void failFirst(const std::string& path, int requests, int status) {
    std::lock_guard lock(mutex_);
    failures_[path] = {requests, status};
  }
  int hits(const std::string& path) {
    std::lock_guard lock(mutex_);
    // A path never requested is inserted with 0, which is why this method is not const.
    return hits_[path];
  }

  // The handler reads this without the lock, so set it before requesting "/truncated".
  std::string truncatedBody = "not the whole bundle";

 private:
  struct Failure {
    int remaining = 0;
    int status = 500;
  };
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  std::atomic<bool> stopping_ = false;
  std::mutex mutex_;
  std::map<std::string, std::string> files_;
  std::map<std::string, Failure> failures_;
  std::map<std::string, int> hits_;
};

}  // namespace bundle_test
