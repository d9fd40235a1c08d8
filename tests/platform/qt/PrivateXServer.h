// A private Xvfb for a test suite, on a display it picks itself: no
// compositing manager and no other client on it, a white root so that pixels
// shown black stand out. It goes with the suite, even when the suite dies.
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace vitrel {

constexpr int kRootWidth = 640, kRootHeight = 480;

class TPrivateXServer {
 public:
  TPrivateXServer(int width = kRootWidth, int height = kRootHeight)
      : FWidth(width), FHeight(height) {}
  TPrivateXServer(const TPrivateXServer&) = delete;
  TPrivateXServer& operator=(const TPrivateXServer&) = delete;
  ~TPrivateXServer() {
    if (Pid <= 0) return;
    kill(Pid, SIGTERM);
    waitpid(Pid, nullptr, 0);
  }

  // False where Xvfb cannot start. The server's number arrives on a pipe
  // once it accepts clients.
  bool Start() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    Pid = fork();
    if (Pid == 0) {
      // The server holds none of the suite's output: a test runner waits for
      // every holder of the output to go.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      dup2(fds[1], 3);
      // Its complaints about displays in use while it looks for a free one
      // are noise here.
      if (FILE* null = std::fopen("/dev/null", "w")) {
        dup2(fileno(null), 1);
        dup2(fileno(null), 2);
      }
      const std::string screen = std::to_string(FWidth) + "x" + std::to_string(FHeight) + "x24";
      execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-wr", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char buffer[32] = {};
    const ssize_t n = Pid > 0 ? read(fds[0], buffer, sizeof buffer - 1) : -1;
    close(fds[0]);
    if (n <= 0) return false;
    DisplayName = ":" + std::string(buffer, static_cast<size_t>(n - (buffer[n - 1] == '\n')));
    return true;
  }

  pid_t Pid = 0;
  std::string DisplayName;  // ":N" once started

 private:
  int FWidth, FHeight;
};

}  // namespace vitrel
