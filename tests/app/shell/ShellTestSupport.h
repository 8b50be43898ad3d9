#pragma once

#include "app/support/AppFixture.h"
#include "models/AppModel.h"
#include "models/Prefs.h"
#include "models/engine/SystemEngine.h"
#include "shell/AppShell.h"

#include <QApplication>

#include <memory>
#include <optional>
#include <vector>

namespace brimvale::testsupport {

// The real system figures but for the readability probe, which answers with a fixed list.
class FixedReadability final : public SystemEngine {
public:
    explicit FixedReadability(std::vector<ferrow::UnreadableFolder> folders)
        : folders_(std::move(folders)) {}
    std::vector<ferrow::UnreadableFolder> unreadableFolders() override { return folders_; }
    ferrow::DiskInfo disk(const std::string& path) override { return real_->disk(path); }
    std::unique_ptr<SystemSampling> systemSampler() override { return real_->systemSampler(); }
    std::unique_ptr<RunningAppsSampling> runningAppsSampler() override {
        return real_->runningAppsSampler();
    }
    std::int64_t usedMemory() override { return real_->usedMemory(); }
    bool quit(const ferrow::RunningAppStat& app, bool force) override {
        return real_->quit(app, force);
    }
    ferrow::MachineInfo machine() override { return real_->machine(); }

private:
    std::vector<ferrow::UnreadableFolder> folders_;
    std::shared_ptr<SystemEngine> real_ = SystemEngine::standard();
};

// An application state over the test home with a manual clock, and its delegate without a tray
// unless told; onboarding already finished unless told.
struct ShellFixture {
    AppFixture app;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<AppShell> delegate;

    // The readability probe answers with `unreadable`; every folder is readable unless told.
    explicit ShellFixture(bool onboarded = true, bool tray = false,
                          std::vector<ferrow::UnreadableFolder> unreadable = {}) {
        if (onboarded) {
            app.prefs->set(QStringLiteral("onboarded"), true);
        }
        EngineServices engines = EngineServices::standard();
        engines.system = std::make_shared<FixedReadability>(std::move(unreadable));
        model = app.make(std::move(engines));
        delegate =
            std::make_unique<AppShell>(*model, AppShell::Options{[tray] { return tray; }, false});
    }
    ~ShellFixture() {
        delegate.reset();
        QApplication::processEvents();
    }
};

} // namespace brimvale::testsupport
