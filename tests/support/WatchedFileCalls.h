#pragma once
// The real file-system calls of a file replacement, written down in order as they happen, with
// hooks before the temporary is made (to plant something at its name) and before the rename
// (where a crash or a look at the world is wanted). Hand it to the store with UseFileCalls.
//
//   WatchedFileCalls calls;
//   store.UseFileCalls(calls);
//   store.SetInt("level", 2);
//   calls.log == {"create progress.json.tmp-...", "write", "sync", "close", "rename", "sync folder"}

#include <functional>
#include <string>
#include <vector>

#include "engine/io/FileWriting.h"

namespace snake::testing_support {

class WatchedFileCalls : public engine::FileSystemCalls {
 public:
  std::vector<std::string> log;  // "create NAME", "write", "sync", "close", "rename", "unlink", "sync folder"
  std::function<void(const std::filesystem::path& temporary)> beforeCreate;
  std::function<void()> beforeRename;

  int CreateExclusive(const std::filesystem::path& path) override {
    if (beforeCreate) beforeCreate(path);
    log.push_back("create " + path.filename().string());
    return FileSystemCalls::CreateExclusive(path);
  }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    log.push_back("write");
    return FileSystemCalls::Write(fd, data, size);
  }
  int Sync(int fd) override {
    log.push_back("sync");
    return FileSystemCalls::Sync(fd);
  }
  int Close(int fd) override {
    log.push_back("close");
    return FileSystemCalls::Close(fd);
  }
  int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (beforeRename) beforeRename();
    log.push_back("rename");
    return FileSystemCalls::Rename(from, to);
  }
  int Unlink(const std::filesystem::path& path) override {
    log.push_back("unlink");
    return FileSystemCalls::Unlink(path);
  }
  int SyncFolder(const std::filesystem::path& folder) override {
    log.push_back("sync folder");
    return FileSystemCalls::SyncFolder(folder);
  }
};

}  // namespace snake::testing_support
