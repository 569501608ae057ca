#pragma once
// The draw callbacks of the controls (OverlayDrawFunction). The overlay composition calls them
// with the destination image, the overlay's top-left on it, the part to repaint relative to that
// corner, the control's handle (ControlRegistry) and the device. Each sets the device clip to that
// part, draws the control from its current state and clears the clip again.

#include <cstdint>

class GraphicsDevice;

void DrawCheckButton(int32_t image, int32_t left, int32_t top, int32_t clipX, int32_t clipY, int32_t clipWidth,
                     int32_t clipHeight, int32_t handle, GraphicsDevice* device);
void DrawPictureButton(int32_t image, int32_t left, int32_t top, int32_t clipX, int32_t clipY, int32_t clipWidth,
                       int32_t clipHeight, int32_t handle, GraphicsDevice* device);
void DrawTextButton(int32_t image, int32_t left, int32_t top, int32_t clipX, int32_t clipY, int32_t clipWidth,
                    int32_t clipHeight, int32_t handle, GraphicsDevice* device);
void DrawLabel(int32_t image, int32_t left, int32_t top, int32_t clipX, int32_t clipY, int32_t clipWidth,
               int32_t clipHeight, int32_t handle, GraphicsDevice* device);
void DrawProgressBarVertical(int32_t image, int32_t left, int32_t top, int32_t clipX, int32_t clipY,
                             int32_t clipWidth, int32_t clipHeight, int32_t handle, GraphicsDevice* device);
void DrawProgressBarHorizontal(int32_t image, int32_t left, int32_t top, int32_t clipX, int32_t clipY,
                               int32_t clipWidth, int32_t clipHeight, int32_t handle, GraphicsDevice* device);
void DrawShapeFrame(int32_t image, int32_t left, int32_t top, int32_t clipX, int32_t clipY, int32_t clipWidth,
                    int32_t clipHeight, int32_t handle, GraphicsDevice* device);
void DrawShapeBevel(int32_t image, int32_t left, int32_t top, int32_t clipX, int32_t clipY, int32_t clipWidth,
                    int32_t clipHeight, int32_t handle, GraphicsDevice* device);
void DrawOwnerPicture(int32_t image, int32_t left, int32_t top, int32_t clipX, int32_t clipY, int32_t clipWidth,
                      int32_t clipHeight, int32_t handle, GraphicsDevice* device);
void DrawEditBox(int32_t image, int32_t left, int32_t top, int32_t clipX, int32_t clipY, int32_t clipWidth,
                 int32_t clipHeight, int32_t handle, GraphicsDevice* device);
void DrawVerticalScrollBar(int32_t image, int32_t left, int32_t top, int32_t clipX, int32_t clipY,
                           int32_t clipWidth, int32_t clipHeight, int32_t handle, GraphicsDevice* device);
void DrawHorizontalScrollBar(int32_t image, int32_t left, int32_t top, int32_t clipX, int32_t clipY,
                             int32_t clipWidth, int32_t clipHeight, int32_t handle, GraphicsDevice* device);
void DrawListBox(int32_t image, int32_t left, int32_t top, int32_t clipX, int32_t clipY, int32_t clipWidth,
                 int32_t clipHeight, int32_t handle, GraphicsDevice* device);
