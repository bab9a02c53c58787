// What the four single-question classes share beyond the common members: the owned property
// set, the take-over of the previous parse's property set, the question's own skip destination
// and the members whose outputs other folders of the questions library add (until then they
// write nothing and report no field). Each class writes its own rich-text views.
//
// A question is held by shared_ptr: its property set, its choice list and its fields refer back
// to it by weak reference, so the classes are made through their create() functions, which set
// those references at once.
#pragma once

#include "model/QuestionBase.h"
#include "model/QuestionProperties.h"

#include <QStringList>
#include <memory>

class QuestionCore : public QuestionBase, public std::enable_shared_from_this<QuestionCore> {
public:
    // The owned property set, created when first read (never null); its Parent is this question.
    std::shared_ptr<QuestionProperties> Properties() override;

    void AddBannerSlide(const LastWizardAnswers&, CoreCollection&, const CoreCollection&) override { }
    void AddToBannerMatrix(const LastWizardAnswers&, QString&, QString&, QString&) override { }

protected:
    // This question as a shared reference; null while no shared_ptr holds it.
    std::shared_ptr<IQuestion> self();
    // Takes the old question's property set itself (the same object) and makes this question its
    // Parent, so that nothing refers to the discarded question. Taking from itself changes
    // nothing.
    void adoptProperties(IQuestion& OldQuestion);
    // The question's own destination as a list of at most one entry.
    QStringList ownDestination();

    std::shared_ptr<QuestionProperties> mProperties;
};
