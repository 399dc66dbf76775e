// Starts a program in a console of its own, as Explorer does on a
// double-click (Wine shows it in a console window), with its standard input
// read from one file and its standard output and error written to two more,
// so that a test can read what it writes while the window's keyboard stays
// the console's. Ends with the program's exit status, after it ends.
//
//   newconsole IN OUT ERR PROGRAM
#include <windows.h>

#include <stdio.h>

static HANDLE openfile(const char *name, bool write)
{
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    return CreateFileA(name, write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       &inherit, write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

int main(int argc, char **argv)
{
    if (argc != 5) {
        fputs("usage: newconsole IN OUT ERR PROGRAM\n", stderr);
        return 2;
    }
    STARTUPINFOA start = {};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = openfile(argv[1], false);
    start.hStdOutput = openfile(argv[2], true);
    start.hStdError = openfile(argv[3], true);
    if (start.hStdInput == INVALID_HANDLE_VALUE || start.hStdOutput == INVALID_HANDLE_VALUE
        || start.hStdError == INVALID_HANDLE_VALUE) {
        fputs("newconsole: cannot open the files\n", stderr);
        return 2;
    }
    PROCESS_INFORMATION child;
    if (!CreateProcessA(argv[4], nullptr, nullptr, nullptr, TRUE, CREATE_NEW_CONSOLE, nullptr, nullptr,
                        &start, &child)) {
        fprintf(stderr, "newconsole: cannot start %s\n", argv[4]);
        return 2;
    }
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD status = 2;
    GetExitCodeProcess(child.hProcess, &status);
    return (int)status;
}
