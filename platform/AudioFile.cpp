/*
 * Measures a file by seeking to its end, then restores the position held before.
 */
#include "platform/AudioFile.h"

namespace plat {

int64_t AudioFile::Size()
{
    int64_t const position = Tell();
    if (position < 0 || !Seek(0, Origin::End))
        return -1;
    int64_t const size = Tell();
    if (!Seek(position, Origin::Start))
        return -1;
    return size;
}

}
