#pragma once

#include "app/form/FormDialogs.h"

class QWidget;

namespace pomvella {

// FormDialogs as QMessageBoxes owned by the window, and the host started as
// a detached process.
class MessageBoxDialogs : public FormDialogs {
public:
    explicit MessageBoxDialogs(QWidget* owner) : owner_(owner) { }
    bool ShowMessage(RunMessage message, const std::vector<std::string>& notes) override;
    void LaunchHost(const std::filesystem::path& host) override;
    void ShowErrorBox(const std::string& text) override;

private:
    QWidget* owner_;
};

}  // namespace pomvella
