#include "app/startup.h"

int main(int argc, char **argv)
{
    return RunQuorvel(argc, argv);
}
