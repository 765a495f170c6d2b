// Subprocess running for end-to-end tests.
#include "run_program.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

// A program runs to its end with its standard streams on files, by default in a TempDir, instead
// of pipes, so large output cannot block it and the parent needs no reading loop. The parent
// prepares the strings and pointer arrays, forks, waits, and only then reads the files back. A
// child that fails before or at execve shows as status 127; a failed fork leaves status at -1.
extern char** environ;

namespace wqtest {

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool fileExists(const std::string& path) {
  return access(path.c_str(), F_OK) == 0;
}

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env, const std::string& input,
                         const ProgramStreams& output) {
  TempDir io;
  const std::string in = io.write("stdin", input);
  const std::string out = io.path() + "/stdout";
  const std::string err = io.path() + "/stderr";

  std::map<std::string, std::string> variables;
  for (char** e = environ; *e != nullptr; ++e) {
    // Only the first '=' splits an entry: "A=b=c" gives A the value "b=c".
    const char* equals = std::strchr(*e, '=');
    if (equals != nullptr)
      variables[std::string(*e, static_cast<size_t>(equals - *e))] = equals + 1;
  }
  for (const auto& [name, value] : env) {
    if (value.empty())
      variables.erase(name);
    else
      variables[name] = value;
  }
  std::vector<std::string> envText;
  for (const auto& [name, value] : variables) envText.push_back(name + "=" + value);
  // The pointers lead into the strings of envText, so that vector must be complete first: growing
  // it could move the strings. argText and argv follow the same order.
  std::vector<char*> envp;
  for (std::string& text : envText) envp.push_back(text.data());
  envp.push_back(nullptr);
  std::vector<std::string> argText = {program};
  argText.insert(argText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& text : argText) argv.push_back(text.data());
  argv.push_back(nullptr);

  const std::string& stdoutPath = output.stdoutPath.empty() ? out : output.stdoutPath;
  ProgramResult result;
  // Everything the child needs is made before the fork: it only opens, limits and executes.
  const pid_t pid = fork();
  if (pid < 0) {
    result.err = std::string("cannot start ") + program + ": " + std::strerror(errno);
    return result;
  }
  if (pid == 0) {
    const auto redirect = [](const char* path, int target, int flags) {
      const int fd = open(path, flags, 0600);
      if (fd < 0 || dup2(fd, target) < 0) _exit(127);
      close(fd);
    };
    redirect(output.stdinPath.empty() ? in.c_str() : output.stdinPath.c_str(), 0, O_RDONLY);
    redirect(stdoutPath.c_str(), 1, O_WRONLY | O_CREAT | O_TRUNC);
    redirect(err.c_str(), 2, O_WRONLY | O_CREAT | O_TRUNC);
    if (output.fileSizeLimit >= 0) {
      rlimit limit{};
      getrlimit(RLIMIT_FSIZE, &limit);
      // Only the soft limit changes; the hard one keeps the value just read. On Linux a program
      // killed for writing past it gives 128 + 25 = 153.
      limit.rlim_cur = static_cast<rlim_t>(output.fileSizeLimit);
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
    }
    execve(program.c_str(), argv.data(), envp.data());
    // _exit skips the exit handlers and stream buffers copied from the parent, which exit would
    // run and flush a second time.
    _exit(127);
  }
  int status = 0;
  // A signal handled in the parent can interrupt the wait, which is then simply repeated.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (output.stdoutPath.empty()) result.out = readFile(out);
  result.err = readFile(err);
  return result;
}

}  // namespace wqtest
