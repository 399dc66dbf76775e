# The output of the host preprocessor's comment stripping (gcc
# -fpreprocessed -dD -E) made into a copy whose every line stands where it
# stands in the source file, so that a compiler's message about a line of the
# copy names the source's line, and with #line markers naming the source.
# gcc replaces a comment by as many line ends as it had, and a long run of
# empty lines by a line marker (# N "file"): that run is put back. The first
# empty line, and the last line of each run put back, become #line markers
# naming the source; a compiler that reads no markers (bcc) still counts the
# same lines. Called with -v source=PATH -v copy=PATH.
NR == 1 && /^# 1 "/ { next }
/^# [0-9]+ "/ {
    n = $2
    while (out < n - 2) { print "" > copy; out++ }
    if (out < n - 1) { print "#line " n " \"" source "\"" > copy; out++; named = 1 }
    next
}
!named && /^$/ { print "#line " out + 2 " \"" source "\"" > copy; out++; named = 1; next }
{ print > copy; out++ }
END { if (!out) printf "" > copy }
