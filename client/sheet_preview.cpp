// The preview chain: the scheduler's stage and the driver's filter in one pipe into a temporary
// file, as a job runs them, then Ghostscript on the one sheet asked for.
#include "sheet_preview.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "plugin_search.h"

extern char** environ;

namespace wqclient {

namespace {

namespace fs = std::filesystem;

// Set by the build: the installed filter folder as the program sees it from its own folder,
// the build tree's filter folder, and CUPS's own filter folder.
constexpr const char* kInstalledFilterDir = WQ_INSTALLED_FILTER_DIR;
constexpr const char* kBuildFilterDir = WQ_BUILD_FILTER_DIR;
constexpr const char* kCupsFilterDir = WQ_CUPS_SERVER_FILTER_DIR;
constexpr const char* kRenderer = "gs";
constexpr const char* kPageCounter = "qpdf";
constexpr size_t kSniffBytes = 1024;     // where a PDF's header may lie
constexpr size_t kErrorTailBytes = 600;  // what a failed stage said, at most

enum class Kind { kPostScript, kPdf, kOther };

Kind kindOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string head(kSniffBytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  const size_t start = !head.empty() && head[0] == '\x04' ? 1 : 0;  // a ^D before the job
  if (head.compare(start, 2, "%!") == 0) return Kind::kPostScript;
  if (head.find("%PDF-") != std::string::npos) return Kind::kPdf;
  return Kind::kOther;
}

// A folder of the run's own, removed with everything in it.
class ScratchDir {
 public:
  ScratchDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/wqprint-preview-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One process of the chain: its arguments (argv[0] the program's path or name) and the
// variables it gets on top of this process's environment.
struct Stage {
  std::vector<std::string> args;
  std::vector<std::string> env;
};

// The environment `stage` runs in: this process's, with the stage's own variables over it.
std::vector<char*> environmentOf(const Stage& stage) {
  std::vector<std::string> names;
  for (const std::string& entry : stage.env) names.push_back(entry.substr(0, entry.find('=') + 1));
  std::vector<char*> envp;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    bool replaced = false;
    for (const std::string& name : names)
      replaced = replaced || std::strncmp(*entry, name.c_str(), name.size()) == 0;
    if (!replaced) envp.push_back(*entry);
  }
  for (const std::string& entry : stage.env) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  return envp;
}

// What a stage that ended with `status` said, for the error.
std::string failureOf(const Stage& stage, int status, const std::string& log) {
  std::string said = readAll(log);
  if (said.size() > kErrorTailBytes) said = "..." + said.substr(said.size() - kErrorTailBytes);
  while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) said.pop_back();
  return fs::path(stage.args[0]).filename().string() + " failed (" +
         (WIFEXITED(status) ? "status " + std::to_string(WEXITSTATUS(status))
                            : "signal " + std::to_string(WTERMSIG(status))) +
         ")" + (said.empty() ? "" : ": " + said);
}

// Runs `stages` at once, each one's standard output a pipe into the next one's standard input,
// as the scheduler runs a job's filters: the first reads `input` (empty: /dev/null), the last
// writes `output`; what stage i says on standard error goes to `logPrefix` + i. False with
// *error, the first failing stage's, when one cannot be started or ends with another status
// than 0.
bool runPipeline(const std::vector<Stage>& stages, const std::string& input,
                 const std::string& output, const std::string& logPrefix, std::string* error) {
  std::vector<int> pipes;  // read and write ends, two per link
  for (size_t i = 1; i < stages.size(); ++i) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
      *error = std::string("cannot make a pipe: ") + std::strerror(errno);
      for (int fd : pipes) close(fd);
      return false;
    }
    pipes.insert(pipes.end(), {ends[0], ends[1]});
  }
  std::vector<pid_t> children;
  std::string failed;
  for (size_t i = 0; i < stages.size() && failed.empty(); ++i) {
    std::vector<char*> argv;
    for (const std::string& arg : stages[i].args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp = environmentOf(stages[i]);
    const std::string log = logPrefix + std::to_string(i);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The pipes' own descriptors close on exec; the copies on 0 and 1 stay open.
    if (i == 0)
      posix_spawn_file_actions_addopen(&actions, 0, input.empty() ? "/dev/null" : input.c_str(),
                                       O_RDONLY, 0);
    else
      posix_spawn_file_actions_adddup2(&actions, pipes[2 * (i - 1)], 0);
    if (i + 1 == stages.size())
      posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0600);
    else
      posix_spawn_file_actions_adddup2(&actions, pipes[2 * i + 1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
      failed = "cannot run " + stages[i].args[0] + ": " + std::strerror(spawned);
    else
      children.push_back(child);
  }
  for (int fd : pipes) close(fd);  // each stage sees the end of its input once the one before ends
  for (size_t i = 0; i < children.size(); ++i) {
    int status = 0;
    while (waitpid(children[i], &status, 0) < 0 && errno == EINTR) {
    }
    if (failed.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
      failed = failureOf(stages[i], status, logPrefix + std::to_string(i));
  }
  if (failed.empty()) return true;
  *error = failed;
  return false;
}

bool runStage(const Stage& stage, const std::string& input, const std::string& output,
              const std::string& log, std::string* error) {
  return runPipeline({stage}, input, output, log, error);
}

// The part of a DSC PostScript sheet file that draws sheet `sheet` alone: the prolog and setup
// before the first page, that page's section, and the trailer. pstops keeps each sheet apart
// (its own save and restore), so the renderer needs no other sheet to draw it. Also answers the
// number of sheets in *sheets; empty when there is no such sheet.
std::string postScriptSheet(const std::string& job, int sheet, int* sheets) {
  std::vector<size_t> pages;
  size_t trailer = std::string::npos;
  for (size_t at = 0; at < job.size();) {
    const size_t end = job.find('\n', at);
    const size_t next = end == std::string::npos ? job.size() : end + 1;
    if (job.compare(at, 7, "%%Page:") == 0) pages.push_back(at);
    if (job.compare(at, 10, "%%Trailer") == 0) trailer = at;  // the last one counts
    at = next;
  }
  *sheets = static_cast<int>(pages.size());
  if (sheet < 1 || sheet > *sheets) return {};
  if (trailer != std::string::npos && trailer < pages.back()) trailer = std::string::npos;
  const size_t from = pages[static_cast<size_t>(sheet - 1)];
  size_t to = static_cast<size_t>(sheet) < pages.size() ? pages[static_cast<size_t>(sheet)]
                                                        : std::min(trailer, job.size());
  if (to == std::string::npos) to = job.size();
  std::string part = job.substr(0, pages.front()) + job.substr(from, to - from);
  if (trailer != std::string::npos && trailer >= to) part += job.substr(trailer);
  return part;
}

// The path of a filter `name` in the filter folders, or empty.
std::string findFilter(const std::string& name) {
  for (const std::string& dir : filterDirectories()) {
    const std::string path = (fs::path(dir) / name).string();
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return {};
}

// The options as a filter takes them, "KEY=VALUE KEY='VALUE WITH SPACES'"; copies are left to
// the sheet (one of each is enough to see it).
std::string filterOptions(const std::vector<JobOption>& options) {
  std::string text;
  for (const auto& [key, value] : options) {
    if (key == "copies") continue;
    std::string quoted;
    for (char c : value) {
      if (c == '\'' || c == '\\') quoted += '\\';
      quoted += c;
    }
    text += (text.empty() ? "" : " ") + key + "='" + quoted + "'";
  }
  return text;
}

}  // namespace

std::vector<std::string> filterDirectories() {
  std::vector<std::string> dirs;
  const std::string exeDir = executableDirectory();
  if (!exeDir.empty())
    dirs.push_back((fs::path(exeDir) / kInstalledFilterDir).lexically_normal().string());
  dirs.push_back(kBuildFilterDir);
  dirs.push_back(kCupsFilterDir);
  return dirs;
}

bool writeFileInPlaceOf(const std::string& path, const std::string& bytes, std::string* error) {
  const fs::path target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : ".";
  std::string name = ".";
  name += target.filename().string();
  name += ".XXXXXX";
  std::string temporary = (folder / name).string();
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot write \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  const mode_t mask = umask(0);  // readable as any other program's file (the temporary is not)
  umask(mask);
  int problem = fchmod(fd, 0666 & ~mask) != 0 ? errno : 0;
  for (size_t done = 0; problem == 0 && done < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      problem = n < 0 ? errno : EIO;
    else
      done += static_cast<size_t>(n);
  }
  if (close(fd) != 0 && problem == 0) problem = errno;
  if (problem == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) problem = errno;
  if (problem != 0) {
    unlink(temporary.c_str());
    *error = "cannot write \"" + path + "\": " + std::strerror(problem);
    return false;
  }
  return true;
}

std::string samplePostScript(int pages) {
  std::string ps = "%!PS-Adobe-3.0\n%%Pages: " + std::to_string(pages) + "\n%%EndComments\n";
  for (int page = 1; page <= pages; ++page) {
    const std::string number = std::to_string(page);
    ps += "%%Page: " + number + " " + number +
          "\n/Helvetica-Bold findfont 260 scalefont setfont\n"
          "0.35 setgray 297 (" +
          number + ") stringwidth pop 2 div sub 330 moveto (" + number +
          ") show\n0 setgray /Helvetica findfont 28 scalefont setfont\n"
          "72 740 moveto (Sample page " +
          number +
          ") show\n"
          "72 700 moveto 523 700 lineto 2 setlinewidth stroke\nshowpage\n";
  }
  return ps + "%%EOF\n";
}

bool renderPreview(const PreviewRequest& request, PreviewResult* result, std::string* error) {
  ScratchDir scratch;
  if (scratch.path().empty()) {
    *error = std::string("cannot make a temporary folder: ") + std::strerror(errno);
    return false;
  }
  const std::string dir = scratch.path();
  std::string document = request.document;
  if (document.empty()) {
    constexpr int kSamplePages = 8;
    document = dir + "/sample.ps";
    std::ofstream(document, std::ios::binary) << samplePostScript(kSamplePages);
  }
  if (access(document.c_str(), R_OK) != 0) {
    *error = "cannot read \"" + document + "\": " + std::strerror(errno);
    return false;
  }
  const Kind kind = kindOf(document);
  if (kind == Kind::kOther) {
    *error = "\"" + document + "\" is neither PostScript nor PDF";
    return false;
  }
  const bool pdf = kind == Kind::kPdf;
  // The scheduler's stage and the driver's, as the family's PPD names them for each road.
  const char* layoutStage = pdf ? "pdftopdf" : "pstops";
  const char* driverStage = pdf ? "QVBrellinPDFBorders" : "QVBrellinFilter";
  const std::string options = filterOptions(request.options);
  const std::vector<std::string> env = {
      "PPD=" + request.ppdPath,
      std::string("CONTENT_TYPE=") + (pdf ? "application/pdf" : "application/postscript"),
      "FINAL_CONTENT_TYPE=application/vnd.cups-postscript"};
  std::vector<Stage> chain;
  for (const char* name : {layoutStage, driverStage}) {
    const std::string path = findFilter(name);
    if (path.empty()) {
      *error = std::string("cannot find the filter ") + name + " (looked in the installed tree, " +
               kBuildFilterDir + " and " + kCupsFilterDir + ")";
      return false;
    }
    chain.push_back({{path, "1", "wqprint", "preview", "1", options}, env});
  }
  const std::string log = dir + "/stage.log";
  std::string sheetFile = dir + "/job" + (pdf ? ".pdf" : ".ps");
  if (!runPipeline(chain, document, sheetFile, log, error)) return false;

  // The renderer gets the one sheet: a PDF's by page number, a PostScript job's cut out of it.
  int sheets = 0;
  std::vector<std::string> pages;
  if (pdf) {
    const std::string count = dir + "/pages.txt";
    if (!runStage({{kPageCounter, "--show-npages", sheetFile}, {}}, "", count, log, error))
      return false;
    sheets = std::atoi(readAll(count).c_str());
    pages = {"-dFirstPage=" + std::to_string(request.sheet),
             "-dLastPage=" + std::to_string(request.sheet)};
  } else {
    const std::string part = postScriptSheet(readAll(sheetFile), request.sheet, &sheets);
    sheetFile = dir + "/sheet.ps";
    std::ofstream(sheetFile, std::ios::binary) << part;
  }
  result->sheets = sheets;
  if (request.sheet < 1 || request.sheet > sheets) {
    *error = "the job has " + std::to_string(sheets) + " sheet(s), not a sheet " +
             std::to_string(request.sheet);
    return false;
  }
  const std::string picture = dir + "/sheet.png";
  std::string pictureArg;  // Ghostscript reads % in an output name as a page number's place
  for (char c : picture) pictureArg += c == '%' ? std::string("%%") : std::string(1, c);
  const std::string sheet = std::to_string(request.sheet);
  char resolution[32];
  std::snprintf(resolution, sizeof resolution, "-r%g", request.resolution);
  Stage renderer{
      {kRenderer, "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", resolution}, {}};
  renderer.args.insert(renderer.args.end(), pages.begin(), pages.end());
  renderer.args.insert(renderer.args.end(), {"-sOutputFile=" + pictureArg, sheetFile});
  if (!runStage(renderer, "", dir + "/renderer.out", log, error)) return false;
  result->png = readAll(picture);
  if (result->png.empty()) {
    *error = std::string(kRenderer) + " drew no picture of sheet " + sheet;
    return false;
  }
  return true;
}

}  // namespace wqclient
