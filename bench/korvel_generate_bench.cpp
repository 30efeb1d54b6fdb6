// `korvel --generate` of each example project against `korvel --version`, each a whole
// process from spawn to exit, the runs of all of them interleaved in one run of this
// benchmark so that both see the same machine. Goal: --generate at most 1.3x --version.
//
//   korvel_generate_bench [--runs N]
#include <fcntl.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <vector>

extern char **environ;

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Milliseconds from spawning korvel with `arguments` to its exit; stdout and stderr go to
// /dev/null. Negative when it failed.
double runKorvel(const std::vector<std::string> &arguments)
{
    std::vector<char *> argv;
    std::string program = KORVEL_BINARY;
    argv.push_back(program.data());
    std::vector<std::string> copy = arguments;
    for (std::string &a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

std::string machine()
{
    utsname u{};
    uname(&u);
    return std::string(u.sysname) + " " + u.release + " " + u.machine + ", " +
           std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " CPUs";
}

}  // namespace

int main(int argc, char **argv)
{
    int runs = 25;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[++i]));

    std::vector<std::string> examples;
    const std::string folder = KORVEL_EXAMPLES;
    if (DIR *dir = opendir(folder.c_str())) {
        while (const dirent *entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() > 7 && name.compare(name.size() - 7, 7, ".korvel") == 0)
                examples.push_back(name);
        }
        closedir(dir);
    }
    std::sort(examples.begin(), examples.end());
    if (examples.empty()) {
        std::fprintf(stderr, "no example projects in %s\n", folder.c_str());
        return 1;
    }

    // One warm-up round (file caches), then the rounds, each running every command once.
    std::vector<std::vector<std::string>> commands = {{"--version"}};
    for (const std::string &name : examples) commands.push_back({"--generate", folder + "/" + name});
    std::vector<std::vector<double>> times(commands.size());
    for (int round = -1; round < runs; ++round) {
        for (std::size_t c = 0; c < commands.size(); ++c) {
            const double ms = runKorvel(commands[c]);
            if (ms < 0) {
                std::fprintf(stderr, "korvel %s failed\n", commands[c].back().c_str());
                return 1;
            }
            if (round >= 0) times[c].push_back(ms);
        }
    }

    const double version = median(times[0]);
    std::printf("korvel --generate against korvel --version: whole processes, %s\n", machine().c_str());
    std::printf("%-52s %10s %10s %8s  %s\n",
                ("median of " + std::to_string(runs) + ", interleaved").c_str(), "--generate",
                "--version", "ratio", "goal");
    bool ok = true;
    for (std::size_t c = 1; c < commands.size(); ++c) {
        const double generate = median(times[c]);
        const bool met = generate <= 1.3 * version;
        ok = ok && met;
        std::printf("%-52s %7.2f ms %7.2f ms %7.2fx  <= 1.3x  %s\n", examples[c - 1].c_str(), generate,
                    version, generate / version, met ? "ok" : "MISSED");
    }
    std::printf("all goals met: %s\n", ok ? "yes" : "no");
    return 0;
}
