/*
 * Derives from the player under test, so that a test reads its tracks through the player's own
 * lookup and track list.
 */
#pragma once

#include "engine/sound/StreamMusicInterface.h"
#include "platform/AudioStream.h"

#include <gtest/gtest.h>

namespace Engine::Testing {

// A music player whose tracks the test can look at.
template <typename Player>
class MusicTestPlayer : public Player {
public:
    Engine::MusicTrackInfo& Track(int songId)
    {
        // Player is a template parameter, so its members are found only when named through this->.
        Engine::MusicTrackInfo* track = this->FindTrack(songId);
        EXPECT_NE(track, nullptr) << "no track " << songId;
        return *track;
    }
    double Volume(int songId) { return Track(songId).m_Volume; }
    // Gain and Activity ask the track's stream, while Volume reads the number kept in the track
    // itself.
    double Gain(int songId) { return Track(songId).m_Stream->GetGain(); }
    plat::AudioStream::Activity Activity(int songId) { return Track(songId).m_Stream->GetActivity(); }
    size_t TrackCount() const { return this->m_Tracks.size(); }
};

}
