// brimvale-admin-helper: what Brimvale runs as the superuser, through pkexec, for work that must
// not go through a shell. It takes one command:
//
//     brimvale-admin-helper remove
//         Removes the items named on standard input and answers for each on standard output (see
//         platform/admin/AdminRemovalProtocol.h).
//
// Exit status: 0 when every item was removed, 1 when some item was not, 2 when the call or its
// input is refused as a whole (nothing is removed then).
#include "RemoveCommand.h"

#include "platform/admin/AdminRemovalProtocol.h"

#include <cstdio>
#include <string_view>

#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2 || std::string_view(argv[1]) != ferrow::platform::adminremoval::command) {
        std::fputs("usage: brimvale-admin-helper remove < NUL-separated absolute paths\n", stderr);
        return brimvale::helper::refusedStatus;
    }
    return brimvale::helper::removeItems(STDIN_FILENO, STDOUT_FILENO);
}
