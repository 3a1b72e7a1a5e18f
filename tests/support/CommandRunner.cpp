/*
 * Quotes arguments for sh and runs command lines through popen, reading the merged output to its
 * end before pclose delivers the exit status.
 */
#include "tests/support/CommandRunner.h"

#include <cstdio>
#include <sys/wait.h>

namespace nimbet::test
{

std::string shellQuoted(const std::string& argument)
{
    std::string quoted = "'";
    for (const char c : argument)
    {
        // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one
        // added and the quote reopened: it's becomes 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

CommandOutput runShell(const std::string& commandLine)
{
    CommandOutput run;
    // The braces apply the redirections to the whole line, not just its last command, and the
    // newline lets the closing brace be recognised even after a trailing shell comment.
    FILE* pipe = popen(("{ " + commandLine + "\n} 2>&1 </dev/null").c_str(), "r");

    if (pipe == nullptr)
        return run;

    char chunk[4096];

    while (const size_t got = std::fread(chunk, 1, sizeof(chunk), pipe))
        run.output.append(chunk, got);

    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace nimbet::test
