/*
 * Passes the process arguments to the command runner and returns its status.
 */
#include "cli/TanuPDFCLI.h"

int main(int argc, char** argv)
{
    return tanu::cli::TanuPDFCLI::main(argc, argv);
}
