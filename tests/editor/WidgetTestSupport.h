#pragma once

#include "editor/BVUICallback.h"
#include "editor/EComponent.h"
#include "processor/BVGlobalSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <type_traits>
#include <vector>

namespace widget_test
{
    /** One call a control made to its owner. */
    struct Call
    {
        std::string kind;          // "begin", "value", "end", "show", "released", "entered", "exited"
        int index = 0;
        float value = 0.0f;
        juce::Point<float> centre;
    };

    /** Calls in the order they were made, with the two views tests compare. */
    struct CallLog
    {
        /** The kinds of the recorded calls, joined by blanks ("begin value end"). */
        std::string kinds() const
        {
            std::string s;

            for (auto& c : calls)
                s += (s.empty() ? "" : " ") + c.kind;

            return s;
        }

        std::vector<float> values() const
        {
            std::vector<float> v;

            for (auto& c : calls)
                if (c.kind == "value")
                    v.push_back (c.value);

            return v;
        }

        std::vector<Call> calls;
    };

    /** A BVUICallback that records every call, in order, and answers getValue and
        getDefaultValue from two fields. */
    class RecordingCallback : public BVUICallback, public CallLog
    {
    public:
        void valueChanged (EComponent*, int index, float value) override   { calls.push_back ({ "value", index, value, {} }); }
        void gestureBegin (EComponent*, int index) override                { calls.push_back ({ "begin", index, 0.0f, {} }); }
        void gestureEnd (EComponent*, int index) override                  { calls.push_back ({ "end", index, 0.0f, {} }); }
        void controlEntered (EComponent*, int index) override              { calls.push_back ({ "entered", index, 0.0f, {} }); }
        void controlExited (EComponent*, int index) override               { calls.push_back ({ "exited", index, 0.0f, {} }); }
        void controlReleased (EComponent*, int index) override             { calls.push_back ({ "released", index, 0.0f, {} }); }
        void showValue (EComponent*, int index, juce::Point<float> c) override { calls.push_back ({ "show", index, 0.0f, c }); }
        float getDefaultValue (int) override                               { return defaultValue; }
        float getValue (int) override                                      { return ownerValue; }

        float defaultValue = 0.0f;
        float ownerValue = 0.0f;
    };

    /** A mouse event at a position in the component's own coordinates, the modifier keys taken
        from mods (as a real event carries them). */
    inline juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> position,
                                     juce::ModifierKeys mods = {}, int clicks = 1,
                                     juce::Point<float> downPosition = {})
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &c, &c, now, downPosition, now, clicks, false);
    }

    inline juce::ModifierKeys leftButton (bool alt = false)
    {
        return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | (alt ? juce::ModifierKeys::altModifier : 0));
    }

    /** Press at from, drag in whole-pixel steps along dy (vertical) or dx (horizontal) to `to`,
        release there. */
    inline void drag (juce::Component& c, juce::Point<float> from, juce::Point<float> to, bool alt = false, int steps = 10)
    {
        c.mouseDown (mouseAt (c, from, leftButton (alt), 1, from));

        for (int i = 1; i <= steps; ++i)
        {
            const auto p = from + (to - from) * ((float) i / (float) steps);
            c.mouseDrag (mouseAt (c, { std::round (p.x), std::round (p.y) }, leftButton (alt), 1, from));
        }

        c.mouseUp (mouseAt (c, to, alt ? juce::ModifierKeys (juce::ModifierKeys::altModifier) : juce::ModifierKeys(), 1, from));
    }

    inline void click (juce::Component& c, juce::Point<float> at)
    {
        c.mouseDown (mouseAt (c, at, leftButton(), 1, at));
        c.mouseUp (mouseAt (c, at, {}, 1, at));
    }

    /** Paints the component (and its children) into a transparent ARGB image of its size. */
    inline juce::Image paintToImage (juce::Component& c, juce::Colour background = juce::Colours::transparentBlack)
    {
        juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
        juce::Graphics g (image);

        if (! background.isTransparent())
            g.fillAll (background);

        c.paintEntireComponent (g, true);
        return image;
    }

    /** The smallest rectangle holding every pixel whose alpha is above the threshold. */
    inline juce::Rectangle<int> opaqueBounds (const juce::Image& image, int alphaThreshold = 0)
    {
        int left = image.getWidth(), top = image.getHeight(), right = -1, bottom = -1;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > alphaThreshold)
                {
                    left = juce::jmin (left, x);
                    top = juce::jmin (top, y);
                    right = juce::jmax (right, x);
                    bottom = juce::jmax (bottom, y);
                }

        if (right < 0)
            return {};

        return { left, top, right - left + 1, bottom - top + 1 };
    }

    /** The number of pixels of an image for which the predicate holds: predicate (colour), or
        predicate (x, y) when it takes a position (to compare with another image). */
    template <typename Predicate>
    int countPixels (const juce::Image& image, Predicate&& predicate)
    {
        int count = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                if constexpr (std::is_invocable_v<Predicate&, int, int>)
                    count += predicate (x, y) ? 1 : 0;
                else
                    count += predicate (image.getPixelAt (x, y)) ? 1 : 0;
            }

        return count;
    }

    /** Writes a gallery picture as a PNG beside the test runner in the build folder and reads it
        back; the picture read back, or a null image when writing failed. */
    inline juce::Image writeGalleryPicture (const juce::Image& image, const char* fileName)
    {
        const auto file = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getChildFile (fileName);
        file.deleteFile();

        {
            juce::FileOutputStream out (file);

            if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
                return {};
        }

        return juce::ImageFileFormat::loadFrom (file);
    }

    /** Puts JUCE's global scale factor, which is process-wide, back to what it was when this was
        made; a test that changes the scale keeps one alive for as long as it runs. */
    struct ScopedGlobalScaleRestore
    {
        ScopedGlobalScaleRestore() = default;
        ~ScopedGlobalScaleRestore()  { juce::Desktop::getInstance().setGlobalScaleFactor (saved); }

        ScopedGlobalScaleRestore (const ScopedGlobalScaleRestore&) = delete;
        ScopedGlobalScaleRestore& operator= (const ScopedGlobalScaleRestore&) = delete;

        const float saved = juce::Desktop::getInstance().getGlobalScaleFactor();
    };

    /** The "Zoom" text the plug-in's settings file holds on disk now, read as another process
        would read it (not through the record the settings objects of this process share), or
        fallback when it holds none. */
    inline juce::String zoomSavedOnDisk (const juce::String& fallback = "none")
    {
        const auto file = BVGlobalSettings::settingsFileFor (AppFolders ("Pivrel").userDataFolder, "Pivrel");
        return juce::PropertiesFile (file, BVGlobalSettings::fileOptions()).getValue (BVGlobalSettings::zoomKey, fallback);
    }

    /** An opaque image of one colour. */
    inline juce::Image solidImage (int w, int h, juce::Colour colour = juce::Colours::white)
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics (image).fillAll (colour);
        return image;
    }

    /** Paints a gallery component at twice its size when scale is above 1 (as a high-density
        display shows it), writes it as a PNG named fileName beside the test runner in the build
        folder, and returns the picture read back from that file (invalid when anything failed).
        The caller keeps a ScopedDisplayScaleOverride of the same scale alive while it builds and
        renders, so that the 2x pictures are loaded. */
    inline juce::Image writeGalleryPicture (juce::Component& gallery, float scale, const char* fileName)
    {
        const int f = scale > 1.0f ? 2 : 1;
        juce::Image image (juce::Image::ARGB, gallery.getWidth() * f, gallery.getHeight() * f, true);
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale ((float) f));
            gallery.paintEntireComponent (g, true);
        }

        return writeGalleryPicture (image, fileName);
    }
}
