/*
 * Stands in for the editor's dialogs in tests. Each file chooser hands out the next path from its
 * own queue, and an empty queue answers as a cancel. Error boxes and notes are appended to
 * vectors. The save-changes question always returns the preset unsavedAnswer and counts each time
 * it is asked. Messages and host launches go to the embedded ScriptedRunDialogs. A test fills the
 * queues and answers before driving the editor and reads the records afterwards.
 */
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/editor-window/EditorDialogs.h"
#include "tests/support/ScriptedRunDialogs.h"

namespace pomvella::testing {

// The editor's dialogs, answered from a script; what was asked is recorded.
class ScriptedEditorDialogs : public EditorDialogs {
public:
    bool ShowMessage(RunMessage message, const std::vector<std::string>& messageNotes) override
    {
        return run.ShowMessage(message, messageNotes);
    }
    void LaunchHost(const std::filesystem::path& host) override { run.LaunchHost(host); }
    void ShowErrorBox(const std::string& text) override { errorBoxes.push_back(text); }
    UnsavedAnswer AskSaveChanges() override
    {
        ++unsavedQuestions;
        return unsavedAnswer;
    }
    std::optional<std::filesystem::path> ChooseTableToOpen() override { return Take(tablesToOpen); }
    // The suggested path is ignored; the answer comes only from tablesToSave.
    std::optional<std::filesystem::path> ChooseTableToSave(const std::filesystem::path&) override
    {
        return Take(tablesToSave);
    }
    std::optional<std::filesystem::path> ChooseArchive() override { return Take(archives); }
    std::optional<std::filesystem::path> ChoosePicture() override { return Take(pictures); }
    std::optional<std::filesystem::path> ChooseHost() override
    {
        // The question is counted even when the queue is empty and the answer is a cancel.
        ++hostQuestions;
        return Take(hosts);
    }
    void ShowNote(std::string_view text) override { notes.emplace_back(text); }

    ScriptedRunDialogs run;
    std::vector<std::string> errorBoxes;
    std::vector<std::string> notes;
    // With no answer set, every save-changes question cancels.
    UnsavedAnswer unsavedAnswer = UnsavedAnswer::Cancel;
    int unsavedQuestions = 0;
    int hostQuestions = 0;
    // Each chooser's answers in turn; an empty list cancels.
    std::deque<std::filesystem::path> tablesToOpen, tablesToSave, archives, pictures, hosts;

private:
    static std::optional<std::filesystem::path> Take(std::deque<std::filesystem::path>& answers)
    {
        if (answers.empty())
            return std::nullopt;
        // The front is copied out before pop_front destroys it, so each scripted answer is used
        // exactly once.
        std::filesystem::path answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

}  // namespace pomvella::testing
