// The plug-in window's own work: opening it (construction and the first full paint) at 1x and 2x,
// one poll in which nothing changed, and one full repaint. Headless: the window paints into an
// image of its size at the display scale, as the windowing system would have it paint.

#include "editor/DisplayScale.h"
#include "editor/EmbeddedPngDecoder.h"
#include "editor/EmbeddedResources.h"
#include "editor/PivrelAudioProcessorEditor.h"
#include "tests/support/PendingMessages.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
    PivrelAudioProcessor& editorBenchProcessor()
    {
        static PivrelAudioProcessor processor;
        return processor;
    }

    /** Paints the whole window as the windowing system would at the given display scale. */
    void paintWindow (juce::Component& editor, float scale)
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) editor.getWidth() * scale),
                           juce::roundToInt ((float) editor.getHeight() * scale), false);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        editor.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelData());
    }

    /** Times opening a window and its first full paint at the benchmark's scale, with or without
        another window of the same processor kept open meanwhile. */
    void measureOpening (benchmark::State& state, bool keepAnotherOpen)
    {
        const auto scale = (float) state.range (0);
        const ScopedDisplayScaleOverride display (scale);
        auto& processor = editorBenchProcessor();
        std::unique_ptr<PivrelAudioProcessorEditor> other;

        if (keepAnotherOpen)
            other = std::make_unique<PivrelAudioProcessorEditor> (processor);

        for (auto _ : state)
        {
            auto editor = std::make_unique<PivrelAudioProcessorEditor> (processor);
            editor->setVisible (true);
            paintWindow (*editor, scale);

            state.PauseTiming();
            editor.reset();
            test_support::deliverPendingMessages();   // the closed window's pictures go
            state.ResumeTiming();
        }

        state.SetLabel (scale > 1.0f ? "2x" : "1x");
    }

    /** No other editor is open, so every open decodes its pictures again, as the first one in a
        host does. */
    void BM_OpenEditor (benchmark::State& state)
    {
        measureOpening (state, false);
    }
    BENCHMARK (BM_OpenEditor)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

    /** A second window of the same plug-in opened while the first stays open (a second
        instance in the host): the pictures are already decoded. */
    void BM_OpenSecondEditor (benchmark::State& state)
    {
        measureOpening (state, true);
    }
    BENCHMARK (BM_OpenSecondEditor)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

    void BM_PollWithNothingChanged (benchmark::State& state)
    {
        const ScopedDisplayScaleOverride display (1.0f);
        PivrelAudioProcessorEditor editor (editorBenchProcessor());
        editor.timerCallback();

        for (auto _ : state)
            editor.timerCallback();
    }
    BENCHMARK (BM_PollWithNothingChanged)->Unit (benchmark::kMicrosecond);

    void BM_FullRepaint (benchmark::State& state)
    {
        const auto scale = (float) state.range (0);
        const ScopedDisplayScaleOverride display (scale);
        PivrelAudioProcessorEditor editor (editorBenchProcessor());
        editor.setVisible (true);
        paintWindow (editor, scale);

        for (auto _ : state)
            paintWindow (editor, scale);

        state.SetLabel (scale > 1.0f ? "2x" : "1x");
    }
    BENCHMARK (BM_FullRepaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

    /** Decoding the window's largest picture, the background, at 1x and 2x: with JUCE's own
        loader (argument 0) and with the window's decoder (argument 1). */
    void BM_DecodeBackground (benchmark::State& state)
    {
        const auto resource = findEmbeddedResource (state.range (0) == 1 ? "background_png" : "background2x_png");
        const bool juceLoader = state.range (1) == 0;

        for (auto _ : state)
        {
            auto image = juceLoader ? juce::ImageFileFormat::loadFrom (resource.data, (size_t) resource.size)
                                    : decodePngImage (resource.data, (size_t) resource.size);
            benchmark::DoNotOptimize (image.getPixelData());
        }

        state.SetLabel ((juce::String (state.range (0)) + "x, " + (juceLoader ? "JUCE's loader" : "window's decoder")).toStdString());
    }
    BENCHMARK (BM_DecodeBackground)->Args ({ 1, 0 })->Args ({ 1, 1 })->Args ({ 2, 0 })->Args ({ 2, 1 })
                                   ->Unit (benchmark::kMillisecond);
}
