#!/usr/bin/env bash
# End to end: curtain walls meeting at their ends, converted through the 2D conversion dialog and
# read back with python3-ezdxf. Each corner is closed by one member, drawn once, not by two end
# members over each other. Built-in sizes: 0.10 deep, members 0.05 wide.
#
# L at a right angle, off the origin and turned: (17.6, 6.8)-(20, 10) along a = (0.6, 0.8), then
# (20, 10)-(17.6, 11.8) along b = (-0.8, 0.6), a left turn. Both faces' pairs meet 0.05 along
# each band from the corner, so the corner member is the square P ± 0.05 a ± 0.05 b:
# (19.99, 10.07), (20.07, 10.01), (19.93, 9.99), (20.01, 9.93), area 0.01. The panels run from
# member to member: (17.63, 6.84)-(19.97, 9.96) and (19.96, 10.03)-(17.64, 11.77).
#
# L at 120°, turned: (36.8, 2.6)-(40, 5) along a = (0.8, 0.6), and the second drawn towards the
# corner, from (42.758846, 3.821539) to (40, 5), so that it leaves the corner along
# b = (cos -23.13°, sin -23.13°) = (0.919615, -0.392820), a right turn of 60°. The faces meet
# 0.05 · cot 60° = 0.028868 along each band from the corner: the inner corner on the right,
# P - 0.028868 a - 0.05 nA = (40.006906, 4.942679) with nA = (-0.6, 0.8) (the same point as
# P + 0.028868 b - 0.05 nB, nB = (0.392820, 0.919615)), the outer P + 0.028868 a + 0.05 nA =
# (39.993094, 5.057321). The member reaches 0.05 along each band (more than 0.028868):
# P - 0.05 a ± 0.05 nA = (39.93, 5.01), (39.99, 4.93) and P + 0.05 b ± 0.05 nB =
# (40.065622, 5.026340), (40.026340, 4.934378); a hexagon of two trapezoids 0.1 across with
# sides 0.05 ∓ 0.028868: 2 × 0.1 × 0.05 = 0.01. Panels (36.84, 2.63)-(39.96, 4.97) and
# (42.712865, 3.841180)-(40.045981, 4.980359).
#
# A curtain wall (55, 0)-(60, 0) ending at the end of a wall (60, 0)-(60, 5), 0.30 thick: its
# faces meet the wall's at (59.85, 0.05) (inner) and (60.15, -0.05) (outer), so the member runs
# from the wall's face x = 59.85 to its outer face 60.15, and stops at the wall's end y = 0:
# [59.85, 60.15] x [-0.05, 0], area 0.015. The panel runs (55.05, 0)-(59.85, 0).
#
# A T of three ends at (80, 0): (76, 0)-(80, 0), (80, 0)-(84, 0), (80, 0)-(80, 3). Round the point
# each band's left face runs into the next one's right face, at (80.05, 0.05) and (79.95, 0.05),
# and on along y = -0.05 under the two in line: one member, the square [79.95, 80.05] x
# [-0.05, 0.05], area 0.01, drawn by the first; the panels (76.05, 0)-(79.95, 0),
# (80.05, 0)-(83.95, 0), (80, 0.05)-(80, 2.95).
# An X of four ends at (100, 0), arms 3 long: the square [99.95, 100.05] x [-0.05, 0.05]; the panels
# (97.05, 0)-(99.95, 0), (100.05, 0)-(102.95, 0), (100, 0.05)-(100, 2.95), (100, -2.95)-(100, -0.05).
#
# A sharp L, 15° between the bands, off the origin and turned: both leave P = (300, 20), along
# a = (cos 10°, sin 10°) 4 long and b = (cos 25°, sin 25°) 3 long. In the frame of a (x along a,
# y along n = (-sin 10°, cos 10°)) the faces facing each other, y = 0.05 and b's right face, meet
# at x = 0.05 cot 7.5° = 0.379788 on both bands; the other two would meet as far behind P, so the
# member ends there on the line between the bands' square ends, (0, -0.05) and
# 0.05 (-sin 15°, cos 15°) = (-0.012941, 0.048296). The member: (0.379788, -0.05), (0, -0.05),
# (-0.012941, 0.048296), b's left face at 0.379788: (0.353906, 0.146593), and the meeting point
# (0.379788, 0.05); shoelace 0.057292. In the world, P + x a + y n: (300.3827, 20.016709),
# (300.008682, 19.95076), (299.978869, 20.045315), (300.323074, 20.205821), (300.365335, 20.11519).
# The panels from 0.379788 along each band: (300.374018, 20.065949)-(303.889991, 20.685911) and
# (300.344204, 20.160505)-(302.673608, 21.246724).
# A T of two curtain walls in line, (316, 0)-(320, 0) and (320, 0)-(324, 0), and a wall
# (320, 0)-(320, 3) 0.30 thick as its stem: the run's left faces y = 0.05 meet the wall's faces
# x = 319.85 and 320.15, the right face runs on; the one member is drawn by the first curtain wall
# without what lies beyond the wall's end line y = 0: [319.85, 320.15] x [-0.05, 0], 0.015. The
# panels (316.05, 0)-(319.85, 0) and (320.15, 0)-(323.95, 0).
# A T on the length: (403, 0)-(403, 3) starts on the length of (400, 0)-(406, 0). The stem stops at
# the run's near face y = 0.05 and draws no member there; the run closes the meeting with a member
# of its own across its depth, its member width 0.05 round x = 403 (the stem's faces reach the face
# at x = 403 -/+ 0.05, inside it): [402.95, 403.05] x [-0.05, 0.05], 0.01; the stem's panel
# (403, 0.05)-(403, 2.95), the run's (400.05, 0)-(402.95, 0) and (403.05, 0)-(405.95, 0).
# The same at 60°: (424.5, 2.598076)-(423, 0) ends on (420, 0)-(426, 0). Its baseline reaches the
# face y = 0.05 at x = 423 + 0.05 cot 60° = 423.028868, its faces 0.05 / sin 60° = 0.057735 to
# either side, at 422.971133 and 423.086603 (wider than 423 -/+ 0.025): the member
# [422.971133, 423.086603] x [-0.05, 0.05], 0.011547; the stem's panel runs
# (424.475, 2.554775)-(423.028868, 0.05), the run's (420.05, 0)-(422.971133, 0) and
# (423.086603, 0)-(425.95, 0).
# A curtain wall ending on a wall's length stops on the wall's face, cut across at the angle it
# meets it, and draws its own end member there (the wall has none): from the cut to its member
# width beyond the face's farther crossing, across its depth. At right angles, (603, 0)-(603, 3) on
# the wall (600, 0)-(606, 0) 0.30 thick: cut on y = 0.15, the member [602.95, 603.05] x
# [0.15, 0.20], 0.005; the panel (603, 0.2)-(603, 2.95).
# At 60°, drawn towards the wall, (624.5, 2.598076)-(623, 0) on (620, 0)-(626, 0): leaving along
# a = (cos 60°, sin 60°) with its right face at -0.05 n, n = (-sin 60°, cos 60°), the faces cross
# y = 0.15 at (0.15 ± 0.05 cos 60°) / sin 60° along the band: 0.202073 (right) and 0.144338 (left);
# the member reaches 0.202073 + 0.05 = 0.252073: (623.144338, 0.15), P + 0.252073 a - 0.05 n =
# (623.169338, 0.193301), P + 0.252073 a + 0.05 n = (623.082735, 0.243301), (623.028868, 0.15). A
# trapezoid 0.10 across with sides 0.05 and 0.05 + 0.10 cot 60° = 0.107735: 0.007887. The panel
# from 0.05 at its start to the member: (624.475, 2.554775)-(623.126036, 0.218301).
# A sharp corner at a wall's end, 15°: the wall (640, 0)-(646, 0), the curtain wall from (640, 0)
# along a = (cos 15°, sin 15°), 4 long. It runs out of the wall through the face y = 0.15: its faces
# cross it at (0.15 ± 0.05 cos 15°) / sin 15°, 0.766158 (right) and 0.392953 (left); the member
# reaches 0.816158: (640.752993, 0.15), (640.801289, 0.162941), (640.775407, 0.259534),
# (640.366622, 0.15); sides 0.05 and 0.05 + 0.10 cot 15° = 0.423205, 0.10 across: 0.023660. The
# panel (640.788346, 0.211237)-(643.815407, 1.022335).
# Three curtain walls within 20° from (700, 0), 4 long at 0°, 8° (drawn towards the point) and
# 16°: neighbouring faces meet 0.05 cot 4° = 0.715033 along both bands; across the wide side the
# faces give way to the line between the square ends, as at a sharp L. The member is the hexagon
# (700.715033, -0.05), (700.715033, 0.05), (700.701116, 0.149027) and (700.673552, 0.245153) (the
# 8° and 16° bands' left faces at 0.715033), the 16° band's square end (699.986218, 0.048063) and
# (700, -0.05); its area 4 h r + h^2 sin 16° / 2 with h = 0.05, r = 0.715033 (derived in
# curtain-corner-bodies.sh): 0.143351. The panels from 0.715033 along each band to 0.05 from its
# free end: (700.715033, 0)-(703.95, 0), (703.911559, 0.549734)-(700.708075, 0.099513) and
# (700.687334, 0.19709)-(703.796984, 1.088768).
# A curtain wall ending where two or more walls meet stops on the first wall face its band meets
# coming in, round the walls' corner where one lies within its band, and draws its own end member
# from that cut to its member width beyond the cut's farthest point; the walls are not changed.
# With h = 0.05 (half the depth) and t = 0.15 (half the walls' thickness):
# Into an L's inner corner, turned: the walls from P = (900, 10) along u = (0.6, 0.8) and
# v = (-0.8, 0.6), the curtain wall from P along the bisector a = (u + v) / sqrt 2, 4 long. Its
# faces leave the walls' inner faces at P + (t + 2h / sqrt 2) u + t v and P + t u + (t + 2h / sqrt 2) v,
# t sqrt 2 + h = 0.262132 along it, its baseline at the inner corner P + t u + t v = (899.97, 10.21),
# t sqrt 2 = 0.212132 along it: the cut is the V through the three. The member reaches
# 0.262132 + 0.05 = 0.312132; its area is 0.10 x 0.312132 less what lies before the cut,
# 0.10 x (0.262132 + 0.212132) / 2: 0.10 x (0.05 + h / 2) = 0.0075. In the world:
# (900.012426, 10.266569), (900.005355, 10.316066), (899.90636, 10.301924), (899.913431, 10.252426),
# (899.97, 10.21). The panel from 0.312132 to 3.95 along a: (899.955858, 10.308995)-(899.441386, 13.9103).
# Into a T's corner: the run (920, 0)-(926, 0), the stem (923, 0)-(923, 4) stopping on the run's
# face, the curtain wall from P = (923, 0) along a = (0.8, 0.6), n = (-0.6, 0.8). Its right face
# (923.03 + 0.8 s, 0.6 s - 0.04) leaves the run's face y = 0.15 at s = 0.316667, x = 923.283333,
# beside the stem (x > 923.15); its left face (922.97 + 0.8 s, 0.6 s + 0.04) reaches y = 0.15 within
# the stem and leaves its face x = 923.15 at s = 0.225, y = 0.175. The cut runs round the inner
# corner (923.15, 0.15); the member reaches 0.366667: P + 0.366667 a -/+ 0.05 n = (923.323333, 0.18)
# and (923.263333, 0.26). Its area 0.10 x 0.366667 less before the cut 0.08 x (0.316667 + 0.21) / 2 +
# 0.02 x (0.21 + 0.225) / 2 = 0.025417 (the inner corner lies 0.21 along, 0.03 across): 0.01125.
# The panel (923.293333, 0.22)-(926.16, 2.37).
# Onto an L's outer corner from outside, turned: the walls from P = (940, 0) along u = (0.8, 0.6) and
# v = (-0.6, 0.8), the curtain wall from P along a = -(u + v) / sqrt 2, 4 long. Its faces leave the
# walls' outer faces at P - t u + (2h / sqrt 2 - t) v and its mirror, t sqrt 2 - h = 0.162132
# along it, its baseline at the outer corner P - t u - t v = (939.97, -0.21), 0.212132 along, the
# farthest: the member reaches 0.262132, its area 0.10 x (0.262132 - (0.162132 + 0.212132) / 2) =
# 0.0075: (939.927574, -0.153431), (939.913431, -0.252426), (940.012426, -0.266569),
# (940.026569, -0.167574), (939.97, -0.21). The panel (939.962929, -0.259497)-(939.441386, -3.9103).
# Three ends, one within 20 degrees of the wall, turned 30 degrees: the wall from P = (960, 0) along
# w = (cos 30, sin 30), a curtain wall from P along 45 degrees leaving through the wall's face as at
# a sharp corner alone (the 15 degree member above, turned: (960.577111, 0.5064),
# (960.612466, 0.541756), (960.541755, 0.612467), (960.242504, 0.313215), 0.023660, its panel
# (960.577109, 0.57711)-(962.793072, 2.793072)), and a curtain wall from P along -60 degrees at right
# angles to the wall, joined to the wall's end as though the first were not there: its faces meet
# the wall's 0.15 along it, the member stops at the wall's end line: in the wall's frame
# [-0.05, 0] x [-0.15, 0.15], (960.031699, -0.154904), (960.075, -0.129904), (959.925, 0.129904),
# (959.881699, 0.104904), 0.015; the panel (960.075, -0.129904)-(961.475, -2.554775).
# Into a cross of two walls through (980, 0) at 45 degrees: the V through the inner corner
# (980.15, 0.15) as in the L: (980.220711, 0.15), (980.256066, 0.185355), (980.185355, 0.256066),
# (980.15, 0.220711), (980.15, 0.15), 0.0075; the panel (980.220711, 0.220711)-(982.793072, 2.793072).
# Two curtain walls out of the open side of a T, turned: the run through P = (1100, 0) along
# u = (0.8, 0.6), the stem from P along v = (-0.6, 0.8), curtain walls A and B from P along
# a = 0.28 u - 0.96 v = (0.8, -0.6) and b = -0.28 u - 0.96 v = (0.352, -0.936), 4 long. In the frame
# (u, v) the line t a + s n (n = (0.96, 0.28) there) leaves the run's face y = -0.15 at
# t = 0.15625 + 0.291667 s, at most 41/240 = 0.170833: alone each member would reach
# 53/240 = 0.220833. A's right face and B's left face meet at (0, -0.05 / 0.28) = (0, -0.178571),
# outside the wall: the bands overlap there and meet as a corner, both members reaching 53/240. The
# one member is both bands' pieces from the face to 53/240, 0.1 x (53/240 - 0.15625) = 0.006458 each,
# less the triangle they share, (0, -0.178571), (-/+0.008333, -0.15): 0.016667 x 0.028571 / 2 =
# 0.000238, so 0.012679, drawn by A. Its corners (frame) (0.013833, -0.226), (0, -0.178571) and
# the mirror (-0.013833, -0.226), B's end (-0.109833, -0.198), B's outer face on the run's face
# (-0.095833, -0.15), then A's (0.095833, -0.15) and A's end (0.109833, -0.198). In the world:
# (1100.146667, -0.1725), (1100.107143, -0.142857), (1100.124533, -0.1891), (1100.030933, -0.2243),
# (1100.013333, -0.1775), (1100.166667, -0.0625), (1100.206667, -0.0925). The panels from 53/240
# to 3.95 along each: (1100.176667, -0.1325)-(1103.16, -2.37), (1100.077733, -0.2067)-(1101.3904, -3.6972).
# Two curtain walls continuing an L's walls, turned: the walls from Q = (1120, 0) along u = (0.6, 0.8)
# and v = (-0.8, 0.6), the curtain walls from Q along -u and -v, 4 long. Each leaves the other wall's
# outer face 0.15 along it, square, its member 0.15 to 0.20 along it (0.005); the bands overlap only
# within 0.05 of Q, inside the walls, so they do not meet. Members (1119.95, -0.15), (1119.92, -0.19),
# (1119.84, -0.13), (1119.87, -0.09) and (1120.09, -0.13), (1120.15, -0.05), (1120.19, -0.08),
# (1120.13, -0.16); panels (1119.88, -0.16)-(1117.63, -3.16) and (1120.16, -0.12)-(1123.16, -2.37).
# At the end of a wall 0.20 thick (faces 0.10 off its baseline) from P = (1140, 0) along w = (0.6, 0.8),
# v = (-0.8, 0.6): A from P along a = 0.96 w + 0.28 v (16.26° from the wall, 5 long), B along
# 0.8 w + 0.6 v = (0, 1) (3 long) and C along -v at right angles. In the frame (w, v): A leaves the
# face y = 0.1 at t = (0.1 - 0.96 s) / 0.28, 3.7/7 at its right face (x = 3.65/7) and 1.3/7 at its left:
# alone its member would reach 4.05/7 = 0.578571; B at t = (0.1 - 0.8 s) / 0.6, 0.233333 and 0.1 (where
# x = 0.05, within the wall's length): 17/60 = 0.283333. A's left face and B's right face meet at
# (0.25, 0.125), beyond the face: they meet as a corner, 4.05/7 along A and 17/60 along B. The
# member is both bands' pieces from the face, 0.1 x (4.05/7 - 0.1/0.28) = 0.022143 and
# 0.1 x (17/60 - 0.1/0.6) = 0.011667, less the triangle they share beyond the face, (0.25, 0.125),
# (0.164286, 0.1), (0.216667, 0.1): 0.052381 x 0.025 / 2 = 0.000655, so 0.033155, drawn by A: (0.569429,
# 0.114), (3.65/7, 0.1), (0.05, 0.1), (0.196667, 0.21), (0.256667, 0.13), (0.25, 0.125), (0.541429, 0.21),
# in the world (1140.250457, 0.523943), (1140.232857, 0.477143), (1139.95, 0.1), (1139.95, 0.283333),
# (1140.05, 0.283333), (1140.05, 0.275), (1140.156857, 0.559143). Panels (1140.203657, 0.541543)-
# (1141.7424, 4.6332) and (1140, 0.283333)-(1140, 2.95). C joins the wall's end as though the two were
# not there: [-0.05, 0] x [-0.1, 0.1] in the frame, 0.01: (1140.05, -0.1), (1140.08, -0.06),
# (1139.92, 0.06), (1139.89, 0.02); its panel (1140.08, -0.06)-(1142.36, -1.77).
# A curved curtain wall ending on a wall's length: the wall (1200, 0)-(1206, 0) 0.30 thick, the curtain
# wall a quarter circle about (1207, 0) of radius 4 from (1203, 0), where it leaves the wall at right
# angles, to (1207, 4) (bulge -tan 22.5°); the same drawn towards the wall on (1400, 0)-(1406, 0) from
# (1407, 4) to (1403, 0). Its band, faceted 8 chords to the quarter, stops on the face y = 0.15; its
# first chords leave its end at tan 5.625° = 0.098491 from the normal, so the cut runs from
# (1202.95 + 0.15 x 0.098491, 0.15) = (1202.964774, 0.15) to (1203.064774, 0.15) and nothing of it
# lies below the face.
# Two curtain walls outside an L of walls 0.12 thick (faces 0.06 off their baselines), turned: the
# walls from P = (1500, 0) along u = (0.8, 0.6) and v = (-0.6, 0.8), A from P along
# a = -u (4 long) and B along 0.6 (-u) + 0.8 (-v) = (0, -1) (4 long), 53.13° apart in the sector
# wider than a half-turn. In the frame (u, v): the walls' outer faces x = -0.06 and y = -0.06
# meet at q = (-0.06, -0.06). Alone, A stops on x = -0.06 and reaches 0.11; B's cut runs round q,
# q . (-0.6, -0.8) = 0.084 along it, and it reaches 0.134. Their bands overlap outside the walls, so
# they meet as a corner, A's right face and B's left face at (-0.1, -0.05), its left face and B's
# right face behind the point at (0.1, 0.05); of that corner's member the walls take the corner
# x > -0.06, y > -0.06: (-0.11, 0.05), (-0.06, 0.05), q, B's right face across y = -0.06 at
# (0.0175, -0.06), B's ends at 0.134 (-0.0404, -0.1372) and (-0.1204, -0.0772), (-0.1, -0.05),
# (-0.11, -0.05) (the plan test's row at half the size); shoelace 0.011338. In the world, P + x u
# + y v: (1499.882, -0.026), (1499.922, 0.004), (1499.988, -0.084), (1500.05, -0.0375),
# (1500.05, -0.134), (1499.95, -0.134), (1499.95, -0.1), (1499.942, -0.106), drawn by A. Panels
# (1499.912, -0.066)-(1496.84, -2.37) and (1500, -0.134)-(1500, -3.95).
# Two curtain walls within 20° of a wall 0.20 thick (faces 0.10 off its baseline) reaching into
# each other beyond its face, turned: the wall from P = (1600, 0) along u = (0.6, 0.8), v = (-0.8, 0.6),
# A along a = 0.96 u + 0.28 v (16.26°) and B along b = (7 u + v) / 5 r (8.13°, r = sqrt 2), 5 long. In
# the frame (u, v), n and m their left normals: alone A's right face leaves the face y = 0.1 at
# (0.1 + 0.048) / 0.28 = 0.528571 and it reaches 0.578571; B's line t b + s m leaves it at
# t = 0.5 r - 7 s, 0.5 r + 0.35 at its right face, where x = 0.7 + 0.25 r = 1.053553, and it reaches
# 0.5 r + 0.4 = 1.107107. A's right face and B's left face meet 0.05 cot 4.065° = 0.35 + 0.25 r =
# 0.703553 along each, at M = (0.689411, 0.148995); A reaches there, B its own 1.107107. The member
# without what lies in the wall: M, B's ends (0.7 + 0.275 r, 0.1 + 0.075 r) = (1.088909, 0.206066) and
# (0.7 + 0.285 r, 0.1 + 0.005 r) = (1.103051, 0.107071), B's right face on the face (1.053553, 0.1),
# A's left face on it at 1.3/7 along A, (0.164286, 0.1), A's end 0.703553 a + 0.05 n = (0.661411,
# 0.244995); shoelace 0.070354. In the world, P + x u + y v: (1600.294451, 0.640926), (1600.488492,
# 0.994767), (1600.576174, 0.946683), (1600.552132, 0.902843), (1600.018571, 0.191429),
# (1600.200851, 0.676126), drawn by A. Panels from 0.703553 a to 4.95 a, (1600.247651, 0.658526)-
# (1601.7424, 4.6332), and from 1.107107 b to 4.95 b, (1600.532333, 0.970725)-(1602.380121, 4.340221).
# A straight curtain wall meeting a curved one's end: the curved one a quarter circle from
# P = (1703, 0) about (1707, 0) to (1707, 4), its first facet (8 chords to the quarter) along
# a = (sin d, cos d), d = 5.625°, its faces 0.05 cos d = 0.049759 off P across n = (-cos d, sin d);
# the straight one from P + 4 n = (1699.019261, 0.392069) to P, at right angles to that facet. In the
# frame P + X a + Y n its faces X = -/+0.05 meet the facet's faces at (-0.05, -0.049759) and
# (0.05, 0.049759): one member, the straight one's, [-0.05, 0.05] x [-0.049759, 0.05], 0.1 x
# 0.099759 = 0.009976: (1703.044619, -0.054636), (1703.05442, 0.044882), (1702.955142, 0.05466),
# (1702.94534, -0.044858); the panel (1702.950241, 0.004901)-(1699.06902, 0.387168). The curved one's
# outline is cut on X = 0.05, from (1703.05442, 0.044882) to (1702.955381, 0.054636), and has no
# point nearer P.
# A curved curtain wall ending at a wall's end: the same quarter circle from Q = (1803, 0), the wall
# 0.30 thick from Q along n, at right angles to the first facet. In the frame Q + X a + Y n the wall's
# faces X = -/+0.15 meet the facet's faces at (-0.15, -0.049759) and (0.15, 0.049759); the member
# [-0.15, 0.15] x [-0.049759, 0] stops at the wall's end line Y = 0 and lies in the curved one's body,
# which gives up the wall's footprint: its outline runs along the inner face to (-0.15, -0.049759) =
# (1803.034817, -0.154155), then (-0.15, 0) = (1802.985297, -0.149278), along the wall's end to
# (0.15, 0) = (1803.014703, 0.149278) and up its face to (0.15, 0.049759) = (1802.965183, 0.154155).
# Two curved curtain walls meeting at their ends: A the same quarter circle from R = (1903, 0), B from
# R about (1903, -4) to (1907, -4), its first facet along b = (cos d, -sin d), at right angles to A's.
# In the frame R + U b + V a their faces U = -/+0.049759 and V = -/+0.049759 meet at
# (0.049759, 0.049759) and behind R; both reach their member width 0.05. The member, A's (first in
# the drawing), lies in A's body, whose outline closes round it through (-0.049759, -0.049759) =
# (1902.945603, -0.044642) and (0.05, -0.049759) = (1903.044882, -0.05442), nothing of it below
# V = -0.049759 or left of U = -0.049759; B's outline is cut on U = 0.05, from (1903.044882, -0.05442)
# to (1903.054636, 0.044619), and has nothing nearer R.
# A T of curtain walls with a curved stem: A (1999, 0)-(2003, 0), B (2003, 0)-(2007, 0) and C the
# quarter circle of radius 4 from S = (2003, 0) about S + 4 (cos d, sin d) to S + 4 sqrt 2 (cos(45° + d),
# sin(45° + d)) = (2006.58867, 4.372807), its tangent at S at 90° + d, so its first facet (8 chords to
# the quarter) runs along +y, its faces X = -/+0.049759 (0.05 cos d). B's left face y = 0.05 meets C's
# right face at (0.049759, 0.05), C's left face A's right face at (-0.049759, 0.05): 0.05 along C and
# 0.049759 along A and B, less than their member width: the one member, A's (first in the drawing), is
# the square [2002.95, 2003.05] x [-0.05, 0.05], 0.01; the panels (1999.05, 0)-(2002.95, 0) and
# (2003.05, 0)-(2006.95, 0). C's outline is cut on y = 0.05 from (2002.950241, 0.05) to
# (2003.049759, 0.05), nothing of it below near S.
# Curtain walls on either side of a wall's length: the wall (2100, 0)-(2106, 0) 0.30 thick, the curved
# one as at (1200, 0) from (2103, 0) about (2107, 0) to (2107, 4), cut on y = 0.15 as there; a straight
# one from the same point to (2103, -3), on the other side, stops on the face y = -0.15 as at (603, 0):
# its member [2102.95, 2103.05] x [-0.20, -0.15], 0.005, the panel (2103, -0.2)-(2103, -2.95).
# Two straight ones from both sides of a wall's length: the wall (2200, 0)-(2206, 0) 0.30 thick, the
# curtain walls (2203, 0)-(2203, 3) and (2203, 0)-(2203, -3). Each stops on the face it comes from
# as one alone at (603, 0): the members [2202.95, 2203.05] x [0.15, 0.20] and its mirror in y = 0,
# 0.005 each, the panels (2203, 0.2)-(2203, 2.95) and (2203, -0.2)-(2203, -2.95); nothing is drawn
# inside the wall.
# The same turned 30° about its own point: the wall (2300, 0)-(2305.196152, 3), P = (2302.598076,
# 1.5) its middle, e = (cos 30°, sin 30°), f = (-sin 30°, cos 30°), the curtain walls P-P + 3 f =
# (2301.098076, 4.098076) and P-P - 3 f = (2304.098076, -1.098076). The members P + X e + Y f for
# X in [-0.05, 0.05], Y in [0.15, 0.20] (and [-0.20, -0.15]); the panels from Y = 0.2 to 2.95 (and
# their mirrors).
# A curved curtain wall and a straight one on one side of a wall's length whose bands overlap outside
# it (curtain-corner-bodies.sh derives the figures): the wall (3000, 0)-(3006, 0) 0.12 thick, from
# P = (3003, 0) the quarter circle of radius 4 turning clockwise with its tangent at 60°, its first
# facet along p = 60° - d (u = (0.582478, 0.812847)), and the straight one along 120°, 3 long. They
# share one member, the straight one's: the curved one's right face at y = 0.06, its corners
# P + 0.159472 u -/+ k n, the faces' meeting point, the straight one's corners at 0.148150 along it,
# its left face at y = 0.06: (3003.104211, 0.06), (3003.133335, 0.100642), (3003.052442, 0.15861),
# (3003.00466, 0.091929), (3002.969226, 0.153301), (3002.882624, 0.103301), (3002.907624, 0.06),
# 0.015752; the straight one's panel (3002.925925, 0.128301)-(3001.525, 2.554775); the curved one's
# outline cut square from (3003.133335, 0.100642) to (3003.052442, 0.15861), nothing of it nearer
# P than 0.159472 along u. The same mirrored in y = 0 out of a T's open side at (3103, 0).
# A curved curtain wall into the corner of an L of walls 0.30 thick along x and y from (3200, 0), its
# tangent at 60°: its outline runs along y = 0.15 from the right face's crossing (3200.168704, 0.15) to
# the corner (3200.15, 0.15) and up x = 0.15 to the left face's (3200.15, 0.294752), nothing of it in
# the walls; the same at the corner of a cross of walls at (3303, 0).
# A curved curtain wall of radius 0.5 leaving the wall (3400, 0)-(3406, 0), 0.12 thick, at 135° from
# P = (3403, 0), turning clockwise over a straight one along 45° (curtain-corner-bodies.sh derives the
# figures): no member on its first facet can take their overlap in, so the straight one stops where it
# stops alone on the face, R = 0.184853 along u = (0.707107, 0.707107), draws no member there and its
# panel runs from P + R u = (3403.130711, 0.130711) to P + 2.95 u = (3405.085965, 2.085965); the
# curved one takes in its band from the face up to R: its outline crosses the straight band at R, from
# (3403.166066, 0.095355) to (3403.095355, 0.166066), and nothing of it lies in the wall.
# Three curtain walls in one sector of a wall, a curved one between two straight ones: the wall
# (3997, 0)-(4003, 0) 0.12 thick (faces y = -/+0.06), from P = (4000, 0) A along u = (0.5, 0.866025)
# (60°, 3 long), B the quarter circle of radius 0.5 about O = (4000.5, 0) leaving P at 90° and
# turning clockwise to (4000.5, 0.5), faceted 8 chords (its corners O + rho (cos f, sin f), f = 180°,
# 168.75° ... 90°, rho = 0.45 and 0.55), and C along v = (-0.5, 0.866025) (120°, 3 long). Each
# straight band meets B's outside the wall, so B, the curved one, keeps its band and takes in each
# straight one's band up to where that one stops square, at the farther of where it stops alone,
# R = (0.06 + 0.05 x 0.5) / 0.866025 + 0.05 = 0.148150 (its face leaving the wall's face at 0.098150,
# plus the member width), and the farthest point of its overlap with B. C's right face leaves B's
# outer chord 168.75°-157.5° at 0.141206 along it: C stops at R = 0.148150. A's band crosses B's again
# higher up: its right face leaves B's outer chord 112.5°-101.25° at 0.641760 along it (its left face
# the chord 123.75°-112.5° at 0.509770), so A stops there. Neither draws a member at P; their panels
# run from the stop to 2.95: A (4000.32088, 0.555781)-(4001.475, 2.554775), C (3999.925925, 0.128301)-
# (3998.525, 2.554775), and each has its member at its free end, 2.95 to 3 along it, 0.005. B's outline
# (its body's cut, drawn once) runs from C's left face at its stop P + 0.148150 v + 0.05 (-0.866025,
# -0.5) = (3999.882624, 0.103301) to that face on the wall's face (3999.907624, 0.06), along the face to
# A's right face on it (4000.092376, 0.06), up that face to B's inner chord 123.75°-112.5° at 0.482125
# along A, (4000.284364, 0.392533), along B's inner corners at 112.5°, 101.25° and 90° (4000.327793,
# 0.415746), (4000.412210, 0.441353), (4000.5, 0.45), across B's end to (4000.5, 0.55), back along its
# outer corner at 101.25° (4000.3927, 0.539432) to A's right face at its stop (4000.364181, 0.530781),
# across A to its left face (4000.277579, 0.580781), down it to B's outer chord (4000.211584, 0.466474),
# along B's outer corners at 123.75°, 135°, 146.25° and 157.5° (4000.194436, 0.457308), (4000.111091,
# 0.388909), (4000.042692, 0.305564), (3999.991866, 0.210476), to C's right face on the chord
# (3999.972698, 0.147288) and up it to C's stop (3999.969226, 0.153301): 18 corners, shoelace 0.102087.
# The same turned 30° about (5000, 0): the wall (4997.401924, -1.5)-(5002.598076, 1.5), A at 90°, B
# leaving at 120°, C at 150°; every figure above turned alike about P.
set -euo pipefail
PRODUCT="${1:?product folder}"
SAMPLES="${2:?samples folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

need_ezdxf "the converted corners are not checked"

mkdir -p "$WORK/c/out"
cat > "$WORK/corners.scene" <<'SCENE'
units     metres
wall    60 0  60 5   0.3 2.5
curtainwall 17.6 6.8  20 10  2.75
curtainwall 20 10  17.6 11.8  2.75
curtainwall 36.8 2.6  40 5  2.75
curtainwall 42.758846 3.821539  40 5  2.75
curtainwall 55 0  60 0  2.75
curtainwall 76 0  80 0  2.75
curtainwall 80 0  84 0  2.75
curtainwall 80 0  80 3  2.75
curtainwall 97 0  100 0  2.75
curtainwall 100 0  103 0  2.75
curtainwall 100 0  100 3  2.75
curtainwall 100 -3  100 0  2.75
curtainwall 300 20  303.939231 20.694593  2.75
curtainwall 300 20  302.718923 21.267855  2.75
wall    320 0  320 3   0.3 2.5
curtainwall 316 0  320 0  2.75
curtainwall 320 0  324 0  2.75
curtainwall 400 0  406 0  2.75
curtainwall 403 0  403 3  2.75
curtainwall 424.5 2.598076  423 0  2.75
curtainwall 420 0  426 0  2.75
wall    600 0  606 0   0.3 2.5
curtainwall 603 0  603 3  2.75
wall    620 0  626 0   0.3 2.5
curtainwall 624.5 2.598076  623 0  2.75
wall    640 0  646 0   0.3 2.5
curtainwall 640 0  643.863703 1.035276  2.75
curtainwall 700 0  704 0  2.75
curtainwall 703.961072 0.556692  700 0  2.75
curtainwall 700 0  703.845047 1.102549  2.75
wall    900 10  903 14   0.3 2.5
wall    900 10  896.8 12.4   0.3 2.5
curtainwall 900 10  899.434315 13.959798  2.75
wall    920 0  926 0   0.3 2.5
wall    923 0  923 4   0.3 2.5
curtainwall 923 0  926.2 2.4  2.75
wall    940 0  944.8 3.6   0.3 2.5
wall    940 0  937 4   0.3 2.5
curtainwall 940 0  939.434315 -3.959798  2.75
wall    960 0  965.196152 3   0.3 2.5
curtainwall 960 0  962.828427 2.828427  2.75
curtainwall 960 0  961.5 -2.598076  2.75
wall    977 0  983 0   0.3 2.5
wall    980 -3  980 3   0.3 2.5
curtainwall 980 0  982.828427 2.828427  2.75
wall    1097.6 -1.8  1102.4 1.8   0.3 2.5
wall    1100 0  1098.2 2.4   0.3 2.5
curtainwall 1100 0  1103.2 -2.4  2.75
curtainwall 1100 0  1101.408 -3.744  2.75
wall    1120 0  1123 4   0.3 2.5
wall    1120 0  1116 3   0.3 2.5
curtainwall 1120 0  1117.6 -3.2  2.75
curtainwall 1120 0  1123.2 -2.4  2.75
wall    1140 0  1143.6 4.8   0.2 2.5
curtainwall 1140 0  1141.76 4.68  2.75
curtainwall 1140 0  1140 3  2.75
curtainwall 1140 0  1142.4 -1.8  2.75
wall    1200 0  1206 0   0.3 2.5
curtainwall 1203 0  1207 4  2.75  -0.41421356237309503
wall    1400 0  1406 0   0.3 2.5
curtainwall 1407 4  1403 0  2.75  0.41421356237309503
wall    1500 0  1504.8 3.6   0.12 2.5
wall    1500 0  1496.4 4.8   0.12 2.5
curtainwall 1500 0  1496.8 -2.4  2.75
curtainwall 1500 0  1500 -4  2.75
wall    1600 0  1603.6 4.8   0.2 2.5
curtainwall 1600 0  1601.76 4.68  2.75
curtainwall 1600 0  1602.404163 4.384062  2.75
curtainwall 1703 0  1707 4  2.75  -0.41421356237309503
curtainwall 1699.019261 0.392069  1703 0  2.75
wall    1803 0  1799.019261 0.392069   0.3 2.5
curtainwall 1803 0  1807 4  2.75  -0.41421356237309503
curtainwall 1903 0  1907 4  2.75  -0.41421356237309503
curtainwall 1903 0  1907 -4  2.75  -0.41421356237309503
curtainwall 1999 0  2003 0  2.75
curtainwall 2003 0  2007 0  2.75
curtainwall 2003 0  2006.58867034 4.37280747  2.75  -0.41421356237309503
wall    2100 0  2106 0   0.3 2.5
curtainwall 2103 0  2107 4  2.75  -0.41421356237309503
curtainwall 2103 0  2103 -3  2.75
wall    2200 0  2206 0   0.3 2.5
curtainwall 2203 0  2203 3  2.75
curtainwall 2203 0  2203 -3  2.75
wall    2300 0  2305.196152 3   0.3 2.5
curtainwall 2302.598076 1.5  2301.098076 4.098076  2.75
curtainwall 2302.598076 1.5  2304.098076 -1.098076  2.75
wall    3000 0  3006 0   0.12 2.5
curtainwall 3003 0  3008.464102 1.464102  2.75  -0.41421356237309503
curtainwall 3003 0  3001.5 2.598076  2.75
wall    3100 0  3106 0   0.12 2.5
wall    3103 0  3103 4   0.12 2.5
curtainwall 3103 0  3108.464102 -1.464102  2.75  0.41421356237309503
curtainwall 3103 0  3101.5 -2.598076  2.75
wall    3200 0  3204 0   0.3 2.5
wall    3200 0  3200 4   0.3 2.5
curtainwall 3200 0  3205.464102 1.464102  2.75  -0.41421356237309503
wall    3300 0  3306 0   0.3 2.5
wall    3303 -3  3303 3   0.3 2.5
curtainwall 3303 0  3308.464102 1.464102  2.75  -0.41421356237309503
wall    3400 0  3406 0   0.12 2.5
curtainwall 3403 0  3403 0.707107  2.75  -0.41421356237309503
curtainwall 3403 0  3405.121320 2.121320  2.75
wall    3997 0  4003 0   0.12 2.5
curtainwall 4000 0  4001.5 2.598076  2.75
curtainwall 4000 0  4000.5 0.5  2.75  -0.41421356237309503
curtainwall 4000 0  3998.5 2.598076  2.75
wall    4997.401924 -1.5  5002.598076 1.5   0.12 2.5
curtainwall 5000 0  5000 3  2.75
curtainwall 5000 0  5000.183013 0.683013  2.75  -0.41421356237309503
curtainwall 5000 0  4997.401924 1.5  2.75
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/corners.scene" "$WORK/c/out/corners.dwg" > /dev/null || fail "the scene was not built"
cat > "$WORK/corners.kvs" <<'KVS'
@load ZevaBaseDb
@load ZevaUtilDb
@load ZevaUtilUi
@open C:\out\corners.dwg
@msgbox ok
@dialog ZevaUtilUi:10056 { click 12198; select 12206 5; set 12204 "C:\out\corners-2d.dxf"; ok }
ZEVA_2DCONVERSIONS
@close
KVS
korvex --script "$WORK/corners.kvs" --transcript "$WORK/corners.txt" > "$WORK/corners.out" 2> "$WORK/corners.err" \
  || fail "the conversion failed: $(cat "$WORK/corners.err")"
[ -s "$WORK/c/out/corners-2d.dxf" ] || fail "no DXF written: $(cat "$WORK/corners.txt")"

"$py" - "$WORK/c/out/corners-2d.dxf" > "$WORK/check.txt" 2>&1 <<'PY' || fail "$(cat "$WORK/check.txt")"
import math, sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
msp = list(doc.modelspace())
R = lambda v: round(v, 4) + 0.0
raw = [[(p[0], p[1]) for p in e.get_points("xy")] for e in msp if e.dxftype() == "LWPOLYLINE" and e.closed]
polys = [[(R(x), R(y)) for x, y in q] for q in raw]
lines = [((R(e.dxf.start.x), R(e.dxf.start.y)), (R(e.dxf.end.x), R(e.dxf.end.y))) for e in msp if e.dxftype() == "LINE"]
problems = []

def area(pts):
    return abs(sum(pts[i][0] * pts[i - 1][1] - pts[i - 1][0] * pts[i][1] for i in range(len(pts)))) / 2

# name, corner, the corner member's points, its area, the panels beside it
corners = [
    ("L at 90°", (20, 10), [(19.99, 10.07), (20.07, 10.01), (19.93, 9.99), (20.01, 9.93)], 0.01,
     [((17.63, 6.84), (19.97, 9.96)), ((19.96, 10.03), (17.64, 11.77))]),
    ("L at 120°", (40, 5),
     [(39.93, 5.01), (39.99, 4.93), (40.006906, 4.942679), (40.026340, 4.934378), (40.065622, 5.026340),
      (39.993094, 5.057321)], 0.01,
     [((36.84, 2.63), (39.96, 4.97)), ((42.712865, 3.841180), (40.045981, 4.980359))]),
    ("against a wall", (60, 0), [(59.85, 0), (60.15, 0), (60.15, -0.05), (59.85, -0.05)], 0.015,
     [((55.05, 0), (59.85, 0))]),
    ("T", (80, 0), [(79.95, -0.05), (80.05, -0.05), (80.05, 0.05), (79.95, 0.05)], 0.01,
     [((76.05, 0), (79.95, 0)), ((80.05, 0), (83.95, 0)), ((80, 0.05), (80, 2.95))]),
    ("X", (100, 0), [(99.95, -0.05), (100.05, -0.05), (100.05, 0.05), (99.95, 0.05)], 0.01,
     [((97.05, 0), (99.95, 0)), ((100.05, 0), (102.95, 0)), ((100, 0.05), (100, 2.95)), ((100, -2.95), (100, -0.05))]),
    ("sharp L at 15°", (300, 20),
     [(300.3827, 20.016709), (300.008682, 19.95076), (299.978869, 20.045315), (300.323074, 20.205821),
      (300.365335, 20.11519)], 0.057292,
     [((300.374018, 20.065949), (303.889991, 20.685911)), ((300.344204, 20.160505), (302.673608, 21.246724))]),
    ("T on a wall's end", (320, 0), [(319.85, 0), (320.15, 0), (320.15, -0.05), (319.85, -0.05)], 0.015,
     [((316.05, 0), (319.85, 0)), ((320.15, 0), (323.95, 0))]),
    ("T on the length", (403, 0), [(402.95, -0.05), (403.05, -0.05), (403.05, 0.05), (402.95, 0.05)], 0.01,
     [((403, 0.05), (403, 2.95)), ((400.05, 0), (402.95, 0)), ((403.05, 0), (405.95, 0))]),
    ("T on the length at 60°", (423, 0),
     [(422.971133, -0.05), (423.086603, -0.05), (423.086603, 0.05), (422.971133, 0.05)], 0.011547,
     [((424.475, 2.554775), (423.028868, 0.05)), ((420.05, 0), (422.971133, 0)), ((423.086603, 0), (425.95, 0))]),
    ("on a wall's length", (603, 0), [(602.95, 0.15), (603.05, 0.15), (603.05, 0.2), (602.95, 0.2)], 0.005,
     [((603, 0.2), (603, 2.95))]),
    ("on a wall's length at 60°", (623, 0),
     [(623.144338, 0.15), (623.169338, 0.193301), (623.082735, 0.243301), (623.028868, 0.15)], 0.007887,
     [((624.475, 2.554775), (623.126036, 0.218301))]),
    ("sharp against a wall", (640, 0),
     [(640.752993, 0.15), (640.801289, 0.162941), (640.775407, 0.259534), (640.366622, 0.15)], 0.023660,
     [((640.788346, 0.211237), (643.815407, 1.022335))]),
    ("three within 20°", (700, 0),
     [(700.715033, -0.05), (700.715033, 0.05), (700.701116, 0.149027), (700.673552, 0.245153),
      (699.986218, 0.048063), (700, -0.05)], 0.143351,
     [((700.715033, 0), (703.95, 0)), ((703.911559, 0.549734), (700.708075, 0.099513)),
      ((700.687334, 0.19709), (703.796984, 1.088768))]),
    ("into an L's inner corner", (900, 10),
     [(900.012426, 10.266569), (900.005355, 10.316066), (899.90636, 10.301924), (899.913431, 10.252426),
      (899.97, 10.21)], 0.0075, [((899.955858, 10.308995), (899.441386, 13.9103))]),
    ("into a T's corner", (923, 0),
     [(923.283333, 0.15), (923.323333, 0.18), (923.263333, 0.26), (923.15, 0.175), (923.15, 0.15)], 0.01125,
     [((923.293333, 0.22), (926.16, 2.37))]),
    ("onto an L's outer corner", (940, 0),
     [(939.927574, -0.153431), (939.913431, -0.252426), (940.012426, -0.266569), (940.026569, -0.167574),
      (939.97, -0.21)], 0.0075, [((939.962929, -0.259497), (939.441386, -3.9103))]),
    ("three ends, one within 20° of the wall", (960, 0),
     [([(960.577111, 0.5064), (960.612466, 0.541756), (960.541755, 0.612467), (960.242504, 0.313215)], 0.023660),
      ([(960.031699, -0.154904), (960.075, -0.129904), (959.925, 0.129904), (959.881699, 0.104904)], 0.015)], None,
     [((960.577109, 0.57711), (962.793072, 2.793072)), ((960.075, -0.129904), (961.475, -2.554775))]),
    ("into a cross of walls", (980, 0),
     [(980.220711, 0.15), (980.256066, 0.185355), (980.185355, 0.256066), (980.15, 0.220711), (980.15, 0.15)],
     0.0075, [((980.220711, 0.220711), (982.793072, 2.793072))]),
    ("two out of a T's open side", (1100, 0),
     [(1100.146667, -0.1725), (1100.107143, -0.142857), (1100.124533, -0.1891), (1100.030933, -0.2243),
      (1100.013333, -0.1775), (1100.166667, -0.0625), (1100.206667, -0.0925)], 0.012679,
     [((1100.176667, -0.1325), (1103.16, -2.37)), ((1100.077733, -0.2067), (1101.3904, -3.6972))]),
    ("two continuing an L's walls", (1120, 0),
     [([(1119.95, -0.15), (1119.92, -0.19), (1119.84, -0.13), (1119.87, -0.09)], 0.005),
      ([(1120.09, -0.13), (1120.15, -0.05), (1120.19, -0.08), (1120.13, -0.16)], 0.005)], None,
     [((1119.88, -0.16), (1117.63, -3.16)), ((1120.16, -0.12), (1123.16, -2.37))]),
    ("one within 20° of the wall and one reaching into what is left of it", (1140, 0),
     [([(1140.250457, 0.523943), (1140.232857, 0.477143), (1139.95, 0.1), (1139.95, 0.283333), (1140.05, 0.283333),
        (1140.05, 0.275), (1140.156857, 0.559143)], 0.033155),
      ([(1140.05, -0.1), (1140.08, -0.06), (1139.92, 0.06), (1139.89, 0.02)], 0.01)], None,
     [((1140.203657, 0.541543), (1141.7424, 4.6332)), ((1140, 0.283333), (1140, 2.95)),
      ((1140.08, -0.06), (1142.36, -1.77))]),
    ("two outside an L", (1500, 0),
     [(1499.882, -0.026), (1499.922, 0.004), (1499.988, -0.084), (1500.05, -0.0375), (1500.05, -0.134),
      (1499.95, -0.134), (1499.95, -0.1), (1499.942, -0.106)], 0.0113375,
     [((1499.912, -0.066), (1496.84, -2.37)), ((1500, -0.134), (1500, -3.95))]),
    ("two within 20° of the wall reaching into each other", (1600, 0),
     [(1600.294451, 0.640926), (1600.488492, 0.994767), (1600.576174, 0.946683), (1600.552132, 0.902843),
      (1600.018571, 0.191429), (1600.200851, 0.676126)], 0.070354,
     [((1600.247651, 0.658526), (1601.7424, 4.6332)), ((1600.532333, 0.970725), (1602.380121, 4.340221))]),
    ("a straight curtain wall at a curved one's end", (1703, 0),
     [(1703.044619, -0.054636), (1703.05442, 0.044882), (1702.955142, 0.05466), (1702.94534, -0.044858)], 0.009976,
     [((1702.950241, 0.004901), (1699.06902, 0.387168))]),
    ("a T with a curved stem", (2003, 0), [(2002.95, -0.05), (2003.05, -0.05), (2003.05, 0.05), (2002.95, 0.05)], 0.01,
     [((1999.05, 0), (2002.95, 0)), ((2003.05, 0), (2006.95, 0))]),
    ("a straight one across a wall from a curved one", (2103, 0),
     [(2102.95, -0.2), (2103.05, -0.2), (2103.05, -0.15), (2102.95, -0.15)], 0.005, [((2103, -0.2), (2103, -2.95))]),
    ("two straight ones from both sides of a wall's length", (2203, 0),
     [([(2202.95, 0.15), (2203.05, 0.15), (2203.05, 0.2), (2202.95, 0.2)], 0.005),
      ([(2202.95, -0.2), (2203.05, -0.2), (2203.05, -0.15), (2202.95, -0.15)], 0.005)], None,
     [((2203, 0.2), (2203, 2.95)), ((2203, -0.2), (2203, -2.95))]),
    ("the same turned 30°", (2302.598076, 1.5),
     [([(2302.479775, 1.604904), (2302.566377, 1.654904), (2302.541377, 1.698205), (2302.454775, 1.648205)], 0.005),
      ([(2302.654775, 1.301795), (2302.741377, 1.351795), (2302.716377, 1.395096), (2302.629775, 1.345096)], 0.005)],
     None, [((2302.498076, 1.673205), (2301.123076, 4.054775)), ((2302.698076, 1.326795), (2304.073076, -1.054775))]),
    ("a curved one and a straight one overlapping on one side of a wall", (3003, 0),
     [(3003.104211, 0.06), (3003.133335, 0.100642), (3003.052442, 0.15861), (3003.00466, 0.091929),
      (3002.969226, 0.153301), (3002.882624, 0.103301), (3002.907624, 0.06)], 0.015752,
     [((3002.925925, 0.128301), (3001.525, 2.554775))]),
    ("the same out of a T's open side", (3103, 0),
     [(3103.104211, -0.06), (3103.133335, -0.100642), (3103.052442, -0.15861), (3103.00466, -0.091929),
      (3102.969226, -0.153301), (3102.882624, -0.103301), (3102.907624, -0.06)], 0.015752,
     [((3102.925925, -0.128301), (3101.525, -2.554775))]),
]
# The three in one sector, about P = (4000, 0), and the same turned 30° about (5000, 0).
sector = {
    "outline": [(-0.117376, 0.103301), (-0.092376, 0.06), (0.092376, 0.06), (0.284364, 0.392533), (0.327793, 0.415746),
                (0.41221, 0.441353), (0.5, 0.45), (0.5, 0.55), (0.3927, 0.539432), (0.364181, 0.530781),
                (0.277579, 0.580781), (0.211584, 0.466474), (0.194436, 0.457308), (0.111091, 0.388909),
                (0.042692, 0.305564), (-0.008134, 0.210476), (-0.027302, 0.147288), (-0.030774, 0.153301)],
    "panels": [((0.32088, 0.555781), (1.475, 2.554775)), ((-0.074075, 0.128301), (-1.475, 2.554775))],
    "ends": [("A", [(1.518301, 2.529775), (1.543301, 2.573076), (1.456699, 2.623076), (1.431699, 2.579775)]),
             ("C", [(-1.518301, 2.529775), (-1.543301, 2.573076), (-1.456699, 2.623076), (-1.431699, 2.579775)])],
}
sectors = []
for name, (px, py), deg in (("three in one sector of a wall, a curved one between", (4000, 0), 0),
                            ("the same turned 30°", (5000, 0), 30)):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    at = lambda q: (px + q[0] * c - q[1] * s, py + q[0] * s + q[1] * c)
    sectors.append((name, (px, py), [(e, [at(q) for q in pts]) for e, pts in sector["ends"]]))
    corners.append((name, (px, py), [at(q) for q in sector["outline"]], 0.102087,
                    [(at(a), at(b)) for a, b in sector["panels"]]))
for name, p, member, size, panels in corners:
    # The members meeting there: one, or a list of several with their areas.
    expected = member if size is None else [(member, size)]
    # A member cut at a sharp angle reaches up to 1.11 from its point; the free end members lie 2.9 away or more.
    near = [k for k, q in enumerate(raw) if all(math.hypot(x - p[0], y - p[1]) <= 1.2 for x, y in q)]
    if len(near) != len(expected):
        problems.append("%s: %d members at the corner (%d expected): %s" %
                        (name, len(near), len(expected), [polys[k] for k in near]))
        continue
    for pts, sz in expected:
        hits = [k for k in near if sorted(set(polys[k])) == sorted((R(x), R(y)) for x, y in pts)]
        if len(hits) != 1:
            problems.append("%s: the member %s is drawn %d times; at the corner %s" %
                            (name, pts, len(hits), [polys[k] for k in near]))
        elif abs(area(raw[hits[0]]) - sz) > 1e-6:
            problems.append("%s: the corner member's area is %.6f, not %.6f" % (name, area(raw[hits[0]]), sz))
    for a, b in panels:
        n = sum(1 for s, e in lines if sorted([s, e]) == sorted([(R(a[0]), R(a[1])), (R(b[0]), R(b[1]))]))
        if n != 1:
            problems.append("%s: the panel %s-%s is drawn %d times" % (name, a, b, n))

# The three in one sector: each straight one's free-end member once, and no line of the row drawn
# twice (its lines, and the sides of its outlines, each once).
for name, (px, py), ends in sectors:
    for which, pts in ends:
        n = sum(1 for q in polys if sorted(set(q)) == sorted((R(x), R(y)) for x, y in pts))
        if n != 1:
            problems.append("%s, %s: its free end's member drawn %d times" % (name, which, n))
    inside = lambda q: all(math.hypot(x - px, y - py) <= 3.5 for x, y in q)
    pieces = [tuple(sorted(l)) for l in lines if inside(l)]
    pieces += [tuple(sorted((q[i - 1], q[i]))) for q in polys if inside(q) for i in range(len(q))]
    twice = sorted(set(p for p in pieces if pieces.count(p) > 1))
    if twice:
        problems.append("%s: drawn more than once: %s" % (name, twice))

# A curved curtain wall's outline (its body's cut) on a wall's length: cut on the face, nothing below it.
for x in (1200, 1400, 2100):
    ends = [(R(x + 2.964774), 0.15), (R(x + 3.064774), 0.15)]
    hits = [k for k, q in enumerate(polys) if all(e in q for e in ends)]
    if len(hits) != 1:
        problems.append("curved on a wall's length at %d: %d outlines cut on the face" % (x, len(hits)))
    elif min(y for _, y in raw[hits[0]]) < 0.15 - 1e-6:
        problems.append("curved on a wall's length at %d: the outline runs into the wall: %s" % (x, polys[hits[0]]))

# The curved one meeting a straight one's end: cut where the straight one's member begins, nothing nearer.
d = math.pi / 32
ends = [(R(1703.05442), R(0.044882)), (R(1702.955381), R(0.054636))]
hits = [k for k, q in enumerate(polys) if all(e in q for e in ends) and len(q) > 8]
if len(hits) != 1:
    problems.append("curved at a straight one's end: %d outlines cut there" % len(hits))
elif min((x - 1703) * math.sin(d) + y * math.cos(d) for x, y in raw[hits[0]]) < 0.05 - 1e-6:
    problems.append("curved at a straight one's end: the outline runs into the member: %s" % polys[hits[0]])

# The curved one at a wall's end: its outline round the member and along the wall's end and face,
# nothing of it in the wall.
corner = [(1803.034817, -0.154155), (1802.985297, -0.149278), (1803.014703, 0.149278), (1802.965183, 0.154155)]
hits = [k for k, q in enumerate(polys) if len(q) > 8 and all((R(x), R(y)) in q for x, y in corner)]
if len(hits) != 1:
    problems.append("curved at a wall's end: %d outlines round the member" % len(hits))
else:
    q = polys[hits[0]]
    at = [q.index((R(x), R(y))) for x, y in corner]
    if any((at[i + 1] - at[i]) % len(q) not in (1, len(q) - 1) for i in range(3)):
        problems.append("curved at a wall's end: the member's corners do not follow each other: %s" % q)

# Two curved ones meeting at their ends: A's outline round the member, B's cut where it begins.
def frame(x, y):
    return (x - 1903) * math.cos(d) - y * math.sin(d), (x - 1903) * math.sin(d) + y * math.cos(d)
# A's outline holds the member's side against B's cut too, B's not A's outer corner.
outer = (R(1902.945603), R(-0.044642))
for name, pts, least in (("A", [(1902.945603, -0.044642), (1903.044882, -0.05442)], (-0.049759, -0.049759)),
                         ("B", [(1903.044882, -0.05442), (1903.054636, 0.044619)], (0.05, -0.049759))):
    hits = [k for k, q in enumerate(polys)
            if len(q) > 8 and all((R(x), R(y)) in q for x, y in pts) and (name == "A" or outer not in q)]
    if len(hits) != 1:
        problems.append("two curved, %s: %d outlines with %s" % (name, len(hits), pts))
        continue
    near = [frame(x, y) for x, y in raw[hits[0]] if math.hypot(x - 1903, y) <= 0.5]
    if any(u < least[0] - 1e-6 or v < least[1] - 1e-6 for u, v in near):
        problems.append("two curved, %s: the outline runs past the member: %s" % (name, polys[hits[0]]))

# The curved stem of the T: cut where the member begins, nothing of it below.
ends = [(R(2002.950241), 0.05), (R(2003.049759), 0.05)]
hits = [k for k, q in enumerate(polys) if all(e in q for e in ends) and len(q) > 8]
if len(hits) != 1:
    problems.append("the T's curved stem: %d outlines cut there" % len(hits))
elif min(y for x, y in raw[hits[0]] if math.hypot(x - 2003, y) <= 0.5) < 0.05 - 1e-6:
    problems.append("the T's curved stem: the outline runs into the member: %s" % polys[hits[0]])

# The curved ones sharing the straight one's member: cut square where it begins, nothing nearer P.
u = (math.cos(math.pi / 3 - d), math.sin(math.pi / 3 - d))
for x, sy in ((3003, 1), (3103, -1)):
    ends = [(R(x + 0.133335), R(sy * 0.100642)), (R(x + 0.052442), R(sy * 0.15861))]
    hits = [k for k, q in enumerate(polys) if all(e in q for e in ends) and len(q) > 8]
    if len(hits) != 1:
        problems.append("curved sharing a member at %d: %d outlines cut there" % (x, len(hits)))
    elif min((px - x) * u[0] + sy * py * u[1] for px, py in raw[hits[0]] if math.hypot(px - x, py) <= 0.5) < 0.159472 - 1e-6:
        problems.append("curved sharing a member at %d: the outline runs into the member: %s" % (x, polys[hits[0]]))

# The curved ones into a corner of walls: along both faces round the corner, nothing in the walls.
for x in (3200, 3303):
    cut = [(R(x + 0.168704), 0.15), (R(x + 0.15), 0.15), (R(x + 0.15), R(0.294752))]
    hits = [k for k, q in enumerate(polys) if len(q) > 8 and all(e in q for e in cut)]
    if len(hits) != 1:
        problems.append("curved into a corner of walls at %d: %d outlines cut on its faces" % (x, len(hits)))
        continue
    q = polys[hits[0]]
    at = [q.index(e) for e in cut]
    if any((at[i + 1] - at[i]) % len(q) not in (1, len(q) - 1) for i in range(2)):
        problems.append("curved into a corner of walls at %d: the cut's corners do not follow each other: %s" % (x, q))
    if any(px - x < 0.15 - 1e-6 or py < 0.15 - 1e-6 for px, py in raw[hits[0]] if math.hypot(px - x, py) <= 0.5):
        problems.append("curved into a corner of walls at %d: the outline runs into the walls: %s" % (x, q))

# The tight curved one over the straight one: the straight one's panel from where it stops, the
# curved one's outline across the straight band there, nothing of it in the wall.
panel = ((R(3403.130711), R(0.130711)), (R(3405.085965), R(2.085965)))
if sum(1 for l in lines if l == panel or l == panel[::-1]) != 1:
    problems.append("the straight one under a tight curved one: its panel %s not drawn once" % (panel,))
cut = [(R(3403.166066), R(0.095355)), (R(3403.095355), R(0.166066))]
hits = [k for k, q in enumerate(polys) if len(q) > 8 and all(e in q for e in cut)]
if len(hits) != 1:
    problems.append("a tight curved one over a straight one: %d outlines across its band" % len(hits))
else:
    q = polys[hits[0]]
    if (q.index(cut[1]) - q.index(cut[0])) % len(q) not in (1, len(q) - 1):
        problems.append("a tight curved one over a straight one: the cut's corners do not follow each other: %s" % q)
    if any(py < 0.06 - 1e-6 for px, py in raw[hits[0]] if math.hypot(px - 3403, py) <= 0.5):
        problems.append("a tight curved one over a straight one: the outline runs into the wall: %s" % q)
if any(len(q) <= 8 and all(math.hypot(x - 3403, y) <= 0.3 for x, y in q) for q in polys):
    problems.append("a tight curved one over a straight one: a member drawn at the point")

# Members in all: the two Ls three each (two free ends and the corner), the third curtain wall two,
# the T four (three free ends and the point), the X five, the sharp L and the T on a wall's end
# three each, each T on the length four (three free ends and the run's member at the meeting), each
# curtain wall ending on a wall's face two, the three within 20° four, each curtain wall ending
# where walls meet two, so the three ends with one within 20° four, the two out of a T's open side
# three (one member for both), the two continuing an L's walls four, and the three at the end of a
# wall 0.20 thick five (one member for the two leaving through its face), the two outside an L
# three, the two within 20° of a wall reaching into each other three, the straight one at a curved
# one's end two, the T with a curved stem three, the straight one across a wall from a curved one two,
# the two pairs from both sides of a wall's length four each, the two pairs of a curved one and a
# straight one sharing a member two each (the shared one and the straight one's free end), the
# straight one under a tight curved one one (its free end; the curved one's outline holds their meeting),
# the three in one sector of a wall and its turned copy two each (the straight ones' free ends; the
# curved one's outline holds their pieces at the point).
# A member's longest side is
# 0.89 (the last one's along the wall's face), a wall's 3 or more; a member has at most 8 corners, a
# curved curtain wall's outline 18.
members = [q for q in polys if len(q) <= 8 and max(math.hypot(q[i][0] - q[i - 1][0], q[i][1] - q[i - 1][1]) for i in range(len(q))) <= 1.0]
if len(members) != 95:
    problems.append("%d members in all, not 95: %s" % (len(members), members))
print("\n".join(problems) if problems else "%d members, corners closed" % len(members))
sys.exit(1 if problems else 0)
PY
echo "converted curtain-wall corners read by ezdxf: $(cat "$WORK/check.txt")"
