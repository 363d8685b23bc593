#include "printjob/plocha/PlochaQt.h"

#include <type_traits>

// The entry of the module that holds Lentor's Qt.
extern "C" __attribute__((visibility("default"))) lentor::TPlocha* lentor_vytvor_plochu(int& argc, char** argv)
{
    return new lentor::TPlochaQt(argc, argv);
}

static_assert(std::is_same_v<decltype(lentor_vytvor_plochu), lentor::TVytvorPlochu>);
