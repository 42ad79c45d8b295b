#pragma once

/** A source of short messages about the presets: "p" (the preset folders changed on disk), "r" (the
    root user folder changed) or the Base64 text of preset bytes to apply. Its delegate reacts to
    them; PresetManagerController is one. */
class PresetChangeObserver
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void presetsChanged (PresetChangeObserver* sender, const char* message) = 0;
    };
};
