#include <benchmark/benchmark.h>
#include "core/ZentavoAudioProcessor.h"
#include "editor/ZentavoAudioProcessorEditor.h"

// One full frame of the whole editor painted into an image, as the first paint
// after opening or a full repaint after a resize would draw it. The argument is
// the window scale in percent.
static void BM_EditorFullFrame (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    ZentavoAudioProcessor processor;
    processor.scaleFactor = (float) state.range (0) / 100.0f;

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        editor->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (0, 0));
    }

    state.counters["width"] = editor->getWidth();
    state.counters["height"] = editor->getHeight();
}
BENCHMARK (BM_EditorFullFrame)->Arg (100)->Arg (200)->Unit (benchmark::kMillisecond);
