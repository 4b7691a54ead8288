// The program of under_file_size_limit.c, run as a child of the suite: its
// file-size limit and SIGXFSZ at its default stay in that process, as they
// would in a user's shell under `ulimit -f`, and the suite's own state is
// not touched.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace tovra::test {

struct ChildEnd {
    int waitStatus = -1;
    std::string standardError;

    bool exitedWith(int status) const { return WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == status; }
    std::string describe() const {
        if (WIFEXITED(waitStatus)) return "exited with " + std::to_string(WEXITSTATUS(waitStatus));
        if (WIFSIGNALED(waitStatus)) return std::string("ended by ") + sigabbrev_np(WTERMSIG(waitStatus));
        return "not run";
    }
};

// Runs UPDATES updates under a limit of LIMIT bytes, with this process's
// environment and VARIABLES over it; its standard error is kept in
// STDERR_PATH and returned.
inline ChildEnd runUnderFileSizeLimit(unsigned long long limit, long updates,
                                      const std::map<std::string, std::string>& variables,
                                      const std::string& stderrPath) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string line = *entry;
        if (!variables.contains(line.substr(0, line.find('=')))) environment.push_back(line);
    }
    for (const auto& [name, value] : variables) environment.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& line : environment) envp.push_back(line.data());
    envp.push_back(nullptr);

    std::string program = TOVRA_UNDER_FILE_SIZE_LIMIT, limitText = std::to_string(limit),
                updatesText = std::to_string(updates);
    char* argv[] = {program.data(), limitText.data(), updatesText.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ChildEnd end;
    pid_t child = -1;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data()) == 0) {
        waitpid(child, &end.waitStatus, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
    std::ostringstream text;
    text << std::ifstream(stderrPath).rdbuf();
    end.standardError = text.str();
    return end;
}

}  // namespace tovra::test
