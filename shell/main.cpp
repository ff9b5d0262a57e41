/*
 * Hands the command line to RunKardolan and returns its exit status.
 */
#include "KardolanApp.h"

int main(int argc, char **argv)
{
    return RunKardolan(argc, argv);
}
