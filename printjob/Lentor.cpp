#include "printjob/Program.h"

int main(int argc, char** argv)
{
    return lentor::SpustLentor(argc, argv);
}
