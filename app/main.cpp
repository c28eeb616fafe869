/*
 * Hands the arguments to the start-up road, which never returns.
 */
#include "app/startup.h"

int main(int argc, char **argv)
{
    RunQuorvel(argc, argv);
}
