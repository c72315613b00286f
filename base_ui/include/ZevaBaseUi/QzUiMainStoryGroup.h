#pragma once
/// \file The connection of an object's bottom and top to the story levels:
/// offsets, the resulting absolute height and read-only level fields.
#include "ZevaBaseUi/QzUiProperty.h"

class QzDbData;

class KV_EXPORT QzUiMainStoryGroup : public QzUiCompositeProperty {
public:
    /// `heightId` 0: the dialog has no absolute-height edit.
    QzUiMainStoryGroup(unsigned int id, unsigned int connectId, unsigned int bottomOffsetId, unsigned int topOffsetId,
                       unsigned int heightId, unsigned int bottomElevationId, unsigned int topElevationId,
                       unsigned int bottomLevelId, unsigned int topLevelId);

    bool getConnectToStory() const;
    void setConnectToStory(bool connect);
    double getBottomOffset() const;
    double getTopOffset() const;
    void setBottomOffset(double offset);
    void setTopOffset(double offset);
    unsigned int getBottomOffsetId() const { return mBottomOffsetId; }
    unsigned int getTopOffsetId() const { return mTopOffsetId; }
    /// False without an absolute-height edit.
    bool getAbsoluteHeight(double& height) const;
    bool setAbsoluteHeight(double height);
    bool isInvalidStory() const { return mInvalidStory; }
    /// Marks one child and the group as varying; false when no child has the id.
    bool setMultiSelectOnChild(unsigned int id);
    /// The connection and the two levels; equal elevations mark the story data
    /// invalid for the group's life.
    void setStoryData(const QzDbData& data);
    /// False for invalid story data or missing level fields; the connection
    /// itself is read with getConnectToStory.
    bool getStoryData(QzDbData& data);

    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;
    /// Saving refuses an absolute height of 0 or less (message 10431).
    void exchangeData(CDataExchange* pDX) override;

protected:
    virtual void disableStoryControls();
    virtual void checkBoxChanged();

private:
    void setControlsValues();

    unsigned int mConnectId, mTopOffsetId, mBottomOffsetId, mHeightId, mTopElevationId, mBottomElevationId,
        mBottomLevelId, mTopLevelId;
    bool mInvalidStory = false;
};
