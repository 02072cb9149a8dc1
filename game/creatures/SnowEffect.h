#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/support/Vector2.h"
#include "game/core/sprites/Image.h"

namespace Engine {
class Graphics;
}

namespace kelvo {

class CSnowLua;

// One falling flake: a sprite that moves with its speed and acceleration and
// fades out over the last second of its life. Times are milliseconds, speeds
// pixels per second.
class CSnowflake {
public:
    // Copies the sprite, mirrors it and starts its animation at a random point.
    // The scale also scales speed and acceleration and shortens the life to
    // lifetime / scale, so a larger flake falls faster and lives shorter.
    CSnowflake(CImage const& image, Engine::Vector2 const& pos, Engine::Vector2 const& speed,
        Engine::Vector2 const& accel, float scale, int32_t lifetime);

    // Ages the flake by the elapsed time (it is dead once its age reaches its
    // life), advances its animation and moves it.
    void Update(float elapsed);
    // Moves a new flake in one step as if it had been falling for the time.
    void AdvanceFresh(int32_t time);
    // Draws the sprite at the position; in the last second of its life the
    // sprite is tinted with a falling alpha.
    void Draw(Engine::Graphics& g);
    bool IsDead() const { return m_Dead; }

    CImage m_Image;
    Engine::Vector2 m_Pos;
    Engine::Vector2 m_Speed;
    Engine::Vector2 m_Accel;
    int32_t m_Lifetime = 0;
    float m_Age = 0.0f;
    bool m_Dead = false;
};

// A snowfall driven by a script of its own: the script's "init" and "update"
// emit flakes into numbered groups; the effect moves them, removes the dead ones
// and draws the rest. The script runs in an interpreter of its own with base,
// string, table and math (no file access); it sees the effect as
// "snow_effect_class" with "emit" and "enum_snowflakes", and the value classes
// "vector2" and "rect". Script errors are written to standard output as
// "-- <message>"; an "update" that fails is reported the first time only. The
// script keeps a reference to the effect, so it is neither copied nor moved.
class CSnowEffect {
public:
    // Runs the script file and its "init" (effect, image id), then starts every
    // flake that "init" emitted at a random point of its life, so that the
    // snowfall is under way from the first frame. A script that fails is
    // reported and the effect is built without it.
    CSnowEffect(std::string const& script, std::string const& imageId);
    ~CSnowEffect();
    CSnowEffect(CSnowEffect const&) = delete;
    CSnowEffect& operator=(CSnowEffect const&) = delete;

    // Moves every flake by the elapsed milliseconds, removes the dead ones
    // (an emptied group stays) and calls the script's "update".
    void Update(float elapsed);
    // Draws the groups in ascending id order, each group's flakes in emission order.
    void Draw(Engine::Graphics& g);
    // Appends a flake of the image resource to the group of the id ("emit").
    void Emit(int32_t id, std::string const& image, Engine::Vector2 const& pos, Engine::Vector2 const& speed,
        Engine::Vector2 const& accel, float scale, int32_t lifetime);
    // The number of flakes of the group, 0 for an id without one; -1 counts all
    // groups ("enum_snowflakes").
    uint32_t CountSnowflakes(int32_t id) const;
    // Replaces this effect's flakes by a copy of the other's, so that a snowfall
    // goes on where another one left off. The copies of flakes that show the
    // other effect's picture show this effect's picture instead.
    void CopySnowflakes(CSnowEffect const& other);

    std::map<int32_t, std::vector<CSnowflake>> m_Groups;
    std::string m_Script;
    std::string m_ImageId;

private:
    // Calls the script function with the effect and the image id, then a full
    // garbage collection; false when either failed, with the message on top of
    // the interpreter's stack.
    bool CallScript(char const* function);

    std::unique_ptr<CSnowLua> m_Lua;
    bool m_UpdateFailed = false;
};

}
