/*
 * Runs shell commands to completion for their exit code and output, and keeps a background program
 * under control by its pid. The first path builds one quoted shell line; the second calls
 * posix_spawn without a shell, so signals reach the program itself. The pid and the recorded exit
 * status together decide whether the process may still be signalled or waited for.
 */
#include "tests/formats/Commands.h"

#include "tests/support/CommandRunner.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace nimbet::formats::test
{

namespace
{

juce::String quoted(const juce::String& argument)
{
    return juce::String(nimbet::test::shellQuoted(argument.toStdString()));
}

} // namespace

CommandRun runCommand(const juce::StringArray& command, const juce::StringPairArray& environment)
{
    juce::String line;

    // Only the value is quoted: the shell reads NAME=value as an assignment only while the name
    // and the equals sign are bare.
    for (const auto& key : environment.getAllKeys())
        line << key << "=" << quoted(environment[key]) << " ";

    for (const auto& argument : command)
        line << quoted(argument) << " ";

    const auto ran = nimbet::test::runShell(line.toStdString());
    return {ran.exitCode, juce::String::fromUTF8(ran.output.data(), static_cast<int>(ran.output.size()))};
}

bool haveCommand(const juce::String& name)
{
    // "command" is a shell builtin, hence sh -c. The name is quoted here for the inner shell, and
    // runCommand quotes the whole script again for the outer one.
    return runCommand({"sh", "-c", "command -v " + quoted(name)}).exitCode == 0;
}

BackgroundProcess::BackgroundProcess(const juce::String& program, const juce::File& home,
                                     const juce::File& log)
{
    std::vector<std::string> environment;

    for (char** entry = environ; *entry != nullptr; ++entry)
        if (std::strncmp(*entry, "HOME=", 5) != 0)
            environment.emplace_back(*entry);

    environment.push_back("HOME=" + home.getFullPathName().toStdString());

    // Pointers are taken once the vector is complete; a later push_back could move the strings and
    // leave them dangling.
    std::vector<char*> environmentPointers;
    for (auto& entry : environment)
        environmentPointers.push_back(entry.data());
    environmentPointers.push_back(nullptr);

    std::string path = program.toStdString();
    char* arguments[] = {path.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.getFullPathName().toRawUTF8(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Actions run in the order added, so stdout is already the log when stderr is duplicated from
    // it.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);

    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, arguments, environmentPointers.data()) != 0)
        pid = -1;

    posix_spawn_file_actions_destroy(&actions);
}

BackgroundProcess::~BackgroundProcess()
{
    // A recorded exit status means the child was already reaped, and its pid may by now belong to
    // another process.
    if (pid > 0 && !exitStatus)
    {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

std::optional<int> BackgroundProcess::waitForExit(int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(milliseconds);

    while (pid > 0 && !exitStatus)
    {
        int status = 0;

        // Polling comes before the time check, so even a wait of 0 ms notices a process that has
        // ended.
        if (waitpid(pid, &status, WNOHANG) == pid)
            exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        else if (juce::Time::getMillisecondCounter() > end)
            break;
        else
            juce::Thread::sleep(20);
    }

    return exitStatus;
}

void BackgroundProcess::sendSignal(int signal)
{
    if (pid > 0 && !exitStatus)
        kill(pid, signal);
}

} // namespace nimbet::formats::test
