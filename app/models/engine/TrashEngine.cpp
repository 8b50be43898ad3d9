#include "models/engine/TrashEngine.h"

#include <QString>

#include <exception>

namespace brimvale {
namespace {

class StandardTrashEngine final : public TrashEngine {
public:
    std::optional<ferrow::TrashBin::Summary> summary(std::stop_token stop) override {
        return ferrow::TrashBin::summary(std::move(stop));
    }
    Result<ferrow::CleanOutcome> empty() override {
        try {
            return ferrow::TrashBin::empty();
        } catch (const ferrow::TrashBin::EmptyError& error) {
            return Failure{QString::fromStdString(error.description())};
        } catch (const std::exception& error) {
            return Failure{QString::fromStdString(ferrow::Trasher::describe(error))};
        }
    }
    ferrow::CleanOutcome trash(const std::vector<ferrow::Trasher::Item>& items,
                               const std::string& title) override {
        return ferrow::Trasher::shared().trash(items, title);
    }
    int putBack(const std::string& recordID) override {
        return ferrow::Trasher::shared().putBack(recordID);
    }
    std::vector<ferrow::CleanRecord> history() override {
        return ferrow::Trasher::shared().history();
    }
};

} // namespace

std::shared_ptr<TrashEngine> TrashEngine::standard() {
    return std::make_shared<StandardTrashEngine>();
}

} // namespace brimvale
