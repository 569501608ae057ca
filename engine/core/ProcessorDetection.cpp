/*
 * Asks the processor library for its facts and turns them into plain numbers, with fixed defaults
 * for whatever it does not answer.
 */
#include "engine/core/ProcessorDetection.h"

void ApplyProcessorAnswers(const ProcessorAnswers& answers, int32_t* family, int32_t* speed, uint8_t* mmx) {
    *family = kDefaultProcessorFamily;
    *speed = kDefaultProcessorSpeedMhz;
    *mmx = 0;
    if (answers.features && (*answers.features & ProcessorInfoLibrary::kFeatureMmx)) *mmx = 1;
    if (answers.cpuId) *family = static_cast<int32_t>(*answers.cpuId & 0xFFFFu);
    if (answers.speed) *speed = answers.speed->mhz;
}

bool DetectProcessor(int32_t* family, int32_t* speed, uint8_t* mmx) {
    ProcessorAnswers answers;
    ProcessorInfoLibrary* library = ProcessorInfoLibrary::Load();
    if (library) {
        if (library->HasFeatures()) answers.features = library->Features();
        if (library->HasCpuId()) answers.cpuId = library->CpuId();
        if (library->HasCpuSpeed()) answers.speed = library->CpuSpeed(0);
        // The answers were stored in the local struct before this, and afterwards the pointer is
        // only compared with null, never followed.
        library->Free();
    }
    ApplyProcessorAnswers(answers, family, speed, mmx);
    return library != nullptr;
}
