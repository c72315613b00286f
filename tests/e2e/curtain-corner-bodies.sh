#!/usr/bin/env bash
# End to end: the bodies of curtain walls meeting at their ends, read back through LIST's volume.
# Their bodies join as their plan does: the corner's one member belongs to the curtain wall that
# draws it (the first in the drawing, or the curtain wall against a wall's end), the other's band
# stops where the member begins. So the bodies neither overlap nor leave a gap. Built-in sizes:
# 0.10 deep, members 0.05 wide; all 12.00 high (a facade over several storeys).
#
# L at a right angle on the storey at 3.50, off the origin and turned: (17.6, 6.8)-(20, 10),
# 4.00 long, then (20, 10)-(17.6, 11.8), 3.00 long (conversion-curtain-corners.sh draws the same
# corner). The member is the square 0.10 x 0.10 = 0.01 round the corner point; each band runs
# 0.05 less from it. The first: (3.95 x 0.10 + 0.01) x 12 = 0.405 x 12 = 4.86; the second
# 2.95 x 0.10 x 12 = 3.54. Square ends at the point: 4.80 and 3.60.
#
# L at 120°: (36.8, 2.6)-(40, 5), 4.00 long, and (42.758846, 3.821539)-(40, 5), 3.00 long. The
# member is the hexagon of area 0.01 (two trapezoids 0.1 across with sides 0.05 -/+ 0.028868),
# reaching 0.05 along each band. The first: (3.95 x 0.10 + 0.01) x 12 = 4.86; the second
# 2.95 x 0.10 x 12 = 3.54 (square: 4.80 and 3.60).
#
# A curtain wall (55, 0)-(60, 0) ending at the start of a wall 0.30 thick that leaves along
# w = (0.6, 0.8), an obtuse corner. The curtain wall's faces y = 0.05 and y = -0.05 meet the
# wall's faces (P + s w -/+ 0.15 (-0.8, 0.6)) at (59.85, 0.05) and (60.15, -0.05). The member
# reaches 0.15 along the curtain wall and stops at the wall's end line (x - P) . w = 0: the wall's
# left face ends at P + 0.15 (-0.8, 0.6) = (59.88, 0.09), and y = -0.05 crosses that line at
# x = 60 + 0.04 / 0.6 = 60.066667. The member (59.85, 0.05), (59.88, 0.09), (60.066667, -0.05),
# (59.85, -0.05): shoelace from (59.85, -0.05), |0 x 0.14 - 0.03 x 0.1 + 0.03 x 0 -
# 0.216667 x 0.14| / 2 = 0.016667. The band runs 5 - 0.15 = 4.85: (0.485 + 0.016667) x 12 =
# 6.02 (square at the wall's end: 0.50 x 12 = 6.00). The wall's body is unchanged.
#
# Three or four ends at one point share one member, drawn by the first in the drawing; round the
# point each band's left face runs into the next one's right face, and each band stops where the
# member begins.
# T on the storey at 3.50, turned 30 degrees: the run (-23.464102, -32)-(-20, -30) and
# (-20, -30)-(-16.535898, -28), 4.00 each, the stem (-20, -30)-(-21.5, -27.401924), 3.00. The faces
# meet at 0.05 along each band (right angles), on in line along the run's far face: the member is
# the square 0.10 x 0.10 = 0.01 round the point. (3.95 x 0.10 + 0.01) x 12 = 4.86, 3.95 x 0.10 x
# 12 = 4.74, 2.95 x 0.10 x 12 = 3.54 (not joined: 4.80 4.80 3.60).
# X at (0, 80), four bands 3.00 long: the same square; (2.95 x 0.10 + 0.01) x 12 = 3.66, then
# 2.95 x 0.10 x 12 = 3.54 three times (not joined: 3.60 each).
# Y at (100, 50), bands 4.00 long at 10, 130 and 250 degrees (120 degrees apart): neighbouring
# faces meet 0.05 cot 60 = 0.028868 along each band, inside the member width, so each band stops
# at 0.05. The member: per band the triangle of the point and its cut, 0.10 x 0.05 / 2 = 0.0025,
# and the two triangles of the point, the cut's corner and the faces' meeting point,
# (0.05 - 0.028868) x 0.05 / 2 = 0.000528 each: 3 x (0.0025 + 0.001057) = 0.010670.
# (3.95 x 0.10 + 0.010670) x 12 = 4.868 = 4.87, 3.95 x 0.10 x 12 = 4.74 twice (not joined: 4.80).
#
# A sharp L on the storey at 3.50, 15° between the bands (conversion-curtain-corners.sh draws the
# same corner): from (300, 20), 4.00 long at 10° and 3.00 long at 25°. The faces facing each other
# meet 0.05 cot 7.5° = 0.379788 along each band, so both bands stop there; the member (the first's)
# is the pentagon of area 0.057292 closed behind the point by the line between the square ends.
# ((4 - 0.379788) x 0.10 + 0.057292) x 12 = 0.419313 x 12 = 5.03; (3 - 0.379788) x 0.10 x 12 =
# 3.14 (not joined: 4.80 and 3.60).
# A T on a wall's end: (316, 0)-(320, 0) and (320, 0)-(324, 0) in line, the wall (320, 0)-(320, 3)
# 0.30 thick as the stem. The member [319.85, 320.15] x [-0.05, 0] (0.015) is the first's, whose
# band runs on to the point and gives up the wall's footprint x in [319.85, 320.15], y >= 0:
# 4 x 0.10 + 0.015 - 0.15 x 0.05 (the member under the band's own end) - 0.15 x 0.05 (the band in
# the wall) = 0.40, x 12 = 4.80; the second stops at the wall's face 320.15: 3.85 x 0.10 x 12 =
# 4.62 (not joined: 4.80 and 4.80, both bands running into the wall).
# A T on the length on the storey at 3.50, turned 30 degrees: the stem starts at
# (502.598076, 1.5), 3.00 along the run (500, 0)-(505.196152, 3), 6.00 long, and leaves it at a
# right angle. The stem stops at the run's face 0.05 from its baseline: 2.95 x 0.10 x 12 = 3.54;
# the run's body is its band, 7.20 (its member at the meeting lies in it). Not joined: 3.60.
# The same at 60 degrees: (424.5, 2.598076)-(423, 0) on (420, 0)-(426, 0), cut on the face y = 0.05
# across the band: its faces reach it 0.05 / sin 60 = 0.057735 from the baseline's crossing on
# either side, so the band loses 0.05 / sin 60 along its baseline: (3 - 0.057735) x 0.10 x 12 =
# 3.5307 = 3.53; the run 7.20.
#
# A curtain wall meeting a wall's long face stops on it, cut across at the angle it meets it; its
# band loses 0.15 / sin a along its baseline, a being the angle to the wall (the face lies 0.15
# from the wall's baseline, the band's cut is a straight line across it), and its end member lies
# inside what is left. The walls' bodies are not changed.
# A sharp corner at a wall's end, on the storey at 3.50 and turned: the wall from (660, 10) along
# 30 degrees, 6 long, the curtain wall from the same point along 45 degrees, 4 long (15 degrees
# apart). It runs out of the wall through the face it turns towards: (4 - 0.15 / sin 15) x 0.10 x 12
# = (4 - 0.579555) x 1.2 = 4.1045 = 4.10 (not joined: 4.80).
# On a wall's length at right angles, on the storey at 3.50 and turned: the wall (680, 0) along 30
# degrees, 6 long, the curtain wall from its middle (682.598076, 1.5) along 120 degrees, 3 long:
# (3 - 0.15) x 0.10 x 12 = 3.42 (not joined: 3.60).
# On a wall's length at 60 degrees, drawn towards the wall: (704.5, 2.598076)-(703, 0) on
# (700, 0)-(706, 0): (3 - 0.15 / sin 60) x 1.2 = (3 - 0.173205) x 1.2 = 3.3922 = 3.39.
#
# Three curtain walls within 20 degrees at (800, 0), 4 long at 0, 8 and 16 degrees (the middle one
# drawn towards the point). Neighbouring faces meet 0.05 cot 4 = 0.715033 along both bands, so all
# three stop there; across the wide side the 16 degree band's left face and the 0 degree band's
# right face would meet behind the point and give way to the line between their square ends. The
# member (the first's) is the hexagon (0.715033, -0.05), (0.715033, 0.05), the 8 degree band's left
# face at 0.715033, the 16 degree band's left face at 0.715033, its square end 0.05 (-sin 16,
# cos 16) and (0, -0.05), from (800, 0). Fanned from the point: the cut of the 0 degree band
# 0.10 x r / 2 = h r with h = 0.05, r = 0.715033; the triangles from the first meeting point to
# the second and from there to the third band's corner, each (h / sin 4)^2 sin 8 / 2 = h^2 cot 4 =
# h r; from that corner to the square end (h / sin 4) h sin 86 / 2 = h r / 2; across the square
# ends h^2 sin 164 / 2; to the cut's corner h r / 2. In all 4 h r + h^2 sin 16 / 2 = 0.143007 +
# 0.000345 = 0.143351. ((4 - 0.715033) x 0.10 + 0.143351) x 12 = 5.6622 = 5.66; the other two
# (4 - 0.715033) x 0.10 x 12 = 3.9420 = 3.94 (not joined: 4.80 each).
#
# A curtain wall ending where two or more walls meet stops on the first wall face its band meets,
# round the walls' corner within its band; its end member lies inside what is left (the cuts
# derived in conversion-curtain-corners.sh; t = 0.15, h = 0.05). Its band loses 0.10 times the mean
# distance of the cut along it.
# Into an L's inner corner on the storey at 3.50, turned (the walls from (900, 10) along (0.6, 0.8)
# and (-0.8, 0.6), the curtain wall along their bisector, 4 long): the V from t sqrt 2 + h = 0.262132
# at the faces to t sqrt 2 = 0.212132 at the baseline, mean 0.237132: (4 - 0.237132) x 0.10 x 12 =
# 4.5154 = 4.52 (not joined: 4.80).
# Into a T's corner, 10.00 high: the run (920, 0)-(926, 0), the stem (923, 0)-(923, 4), the curtain
# wall from (923, 0) along (0.8, 0.6), 4 long: the cut 0.316667 at its right face, 0.21 at 0.03 left
# of its baseline (the inner corner), 0.225 at its left face: 0.08 x 0.263333 + 0.02 x 0.2175 =
# 0.025417 lost, (0.40 - 0.025417) x 10 = 3.7458 = 3.75 (not joined: 4.00). The same drawn towards
# the T, (1026.2, 2.4)-(1023, 0) on the run (1020, 0)-(1026, 0) and the stem (1023, 0)-(1023, 4): 3.75.
# Onto an L's outer corner from outside, turned (the walls from (940, 0) along (0.8, 0.6) and
# (-0.6, 0.8), the curtain wall along minus their bisector, 4 long): the V from t sqrt 2 - h =
# 0.162132 to 0.212132, mean 0.187132: (4 - 0.187132) x 1.2 = 4.5754 = 4.58 (not joined: 4.80).
# Three ends, one within 20 degrees of the wall, on the storey at 3.50 and turned 30 degrees: the
# wall from (960, 0) along 30 degrees, curtain walls from there along 45 degrees (4 long) and along
# -60 degrees (3 long). The first leaves the wall through its face as at a sharp corner alone: 4.10;
# the second joins the wall's end, its member filling the corner outside the wall's end line and
# the band giving up the wall's footprint: 0.30 + 0.015 - 0.0075 - 0.0075 = 0.30, 3.60 (as its band
# alone; not joined: 4.80 and 3.60).
# Two curtain walls out of the open side of a T, turned, 10.00 high (conversion-curtain-corners.sh
# draws the same): the run through (1100, 0) along (0.8, 0.6), the stem along (-0.6, 0.8), curtain
# walls from the point along (0.8, -0.6) and (0.352, -0.936), 4 long. Both bands stop 53/240 =
# 0.220833 from the point; their one member, 0.012679, is the first's: (0.377917 + 0.012679) x 10 =
# 3.906 = 3.91, and 0.377917 x 10 = 3.78 (not joined: 4.00 each, both running into the wall).
# Two curtain walls continuing an L's walls, turned (the walls from (1120, 0) along (0.6, 0.8) and
# (-0.8, 0.6), the curtain walls along minus those): each stops on the other wall's outer face 0.15
# from the point, its member within its band: 3.85 x 0.10 x 12 = 4.62 each (not joined: 4.80).
# At the end of a wall 0.20 thick, 10.00 high (conversion-curtain-corners.sh draws the same): the
# wall from (1140, 0) along (0.6, 0.8), curtain walls from there 16.26° from it (5 long), 36.87° from it
# (3 long) and at right angles (3 long). The second reaches into what is left of the first beyond the
# wall's face, so they meet: the bands stop 4.05/7 = 0.578571 and 17/60 = 0.283333 from the point, and
# their one member, 0.033155, is the first's: ((5 - 0.578571) x 0.10 + 0.033155) x 10 = 4.7530 = 4.75,
# (3 - 0.283333) x 0.10 x 10 = 2.72. The third joins the wall's end: 0.30 + 0.01 - 0.005 - 0.005 =
# 0.30, 3.00 (not joined: 5.00, 3.00 and 3.00).
# A curved curtain wall ending on a wall's length, 20.00 high (conversion-curtain-corners.sh draws the
# same): a quarter circle of radius 4 about (1207, 0) from (1203, 0) on the wall (1200, 0)-(1206, 0),
# 0.10 deep. Its body is the band faceted 8 chords to the quarter: 8 x sin 11.25° / 2 x (4.05^2 -
# 3.95^2) = 0.624289, x 20 = 12.4858 = 12.49 the same curtain wall on its own at (1303, 0). On the wall
# it gives up the band's piece up to the face y = 0.15, 0.15 x 0.10 (the first chords run parallel):
# 12.4858 - 0.30 = 12.19. The same drawn towards the wall on (1400, 0)-(1406, 0): 12.19.
# Two curtain walls outside an L of walls 0.12 thick, turned, 20.00 high (conversion-curtain-corners.sh
# draws the same): the walls from (1500, 0) along (0.8, 0.6) and (-0.6, 0.8), curtain walls along
# (-0.8, -0.6) and (0, -1), 4 long. Their bands stop 0.11 and 0.134 from the point; their one member,
# 0.011338, is the first's: ((4 - 0.11) x 0.10 + 0.011338) x 20 = 8.0068 = 8.01, and
# (4 - 0.134) x 0.10 x 20 = 7.732 = 7.73 (not joined: 8.00 each, both running into the walls).
# Two curtain walls within 20° of a wall 0.20 thick reaching into each other, turned, 10.00 high
# (conversion-curtain-corners.sh draws the same): the wall from (1600, 0) along (0.6, 0.8), curtain
# walls 16.26° and 8.13° from it, 5 long. The bands stop 0.35 + 0.25 sqrt 2 = 0.703553 and
# 0.4 + 0.5 sqrt 2 = 1.107107 from the point; their one member, 0.070354, is the first's:
# ((5 - 0.703553) x 0.10 + 0.070354) x 10 = 5.0000 = 5.00 (the member as large as the band's piece
# given up, to the fourth place; without it 4.30), and (5 - 1.107107) x 0.10 x 10 = 3.8929 = 3.89
# (not joined: 5.00 each).
# A straight curtain wall 12.00 high meeting the end of a curved one 20.00 high (conversion-curtain-
# corners.sh draws the same): the curved one the quarter circle above from (1703, 0), the straight one
# at right angles to its first facet, 4 long. The straight one's band stops 0.05 from the point and it
# takes the member 0.009976: (3.95 x 0.10 + 0.009976) x 12 = 4.8597 = 4.86 (not joined: 4.80). The
# curved one gives up its first facet from its end, on the radius through the point, to X = 0.05: its
# faces run 0.05 + 0.05 sin d and 0.05 - 0.05 sin d of it, 0.05 on average, 0.10 cos d apart:
# 0.1 x 0.049759 = 0.004976, (0.624289 - 0.004976) x 20 = 12.3863 = 12.39 (not joined: 12.49).
# The same quarter circle, 20.00 high, ending at the end of a wall 0.30 thick at right angles to its
# first facet (conversion-curtain-corners.sh draws the same): it gives up its first facet up to 0.15
# from the point, 0.30 x 0.049759 (as above, the faces 0.15 -/+ 0.05 sin d long), and what lies in
# the wall, and takes in the member [-0.15, 0.15] x [-0.049759, 0], the same area: 12.4858 = 12.49,
# as on its own.
# Two curved curtain walls meeting at their ends, 20.00 high (conversion-curtain-corners.sh draws the
# same): the quarter circle above from (1903, 0) and one from there about (1903, -4) to (1907, -4),
# their first facets at right angles. Each gives up its first facet up to 0.05 from the point,
# 0.1 x 0.049759 = 0.004976; the first takes in the member, [-0.049759, 0.05]^2 less the corner
# [0.049759, 0.05]^2 between the bands, 0.099759^2 - 0.000241^2 = 4 x 0.05 x 0.049759 = 0.009952:
# (0.624289 - 0.004976 + 0.009952) x 20 = 12.5853 = 12.59, the second (0.624289 - 0.004976) x 20 =
# 12.3863 = 12.39 (not joined: 12.49 each).
# A T of curtain walls with a curved stem (conversion-curtain-corners.sh draws the same): two straight
# ones 12.00 high in line, 4 long, and the quarter circle above, 20.00 high, from their point, its
# first facet at right angles to them. The one member, the square 0.10 x 0.10, is the first's, each
# straight band stops 0.05 from the point: (3.95 x 0.10 + 0.01) x 12 = 4.86 and 3.95 x 0.10 x 12 =
# 4.74; the curved one gives up its first facet up to 0.05 from the point, 0.1 x 0.049759 as above:
# 12.39 (not joined: 12.49).
# Curtain walls on either side of a wall's length (conversion-curtain-corners.sh draws the same): the
# quarter circle above, 20.00 high, from (2103, 0) on the wall (2100, 0)-(2106, 0) 0.30 thick, gives up
# what lies in the wall as on its own there: 12.19 (not joined: 12.49); a straight one 12.00 high from
# there to (2103, -3) stops on the other face, its member within its band: 2.85 x 0.10 x 12 = 3.42
# (not joined: 3.60).
# Two straight ones from both sides of a wall's length (conversion-curtain-corners.sh draws the same):
# the wall (2200, 0)-(2206, 0) 0.30 thick, the curtain walls (2203, 0)-(2203, 3) and (2203, 0)-(2203, -3),
# 12.00 high; each stops on the face it comes from, its member within its band: 2.85 x 0.10 x 12 =
# 3.42 each. The same turned 30° about the middle (2302.598076, 1.5) of the wall (2300, 0) along 30°:
# 3.42 and 3.42. Ignoring the wall they would meet as two in line, the first taking the square
# member 0.10 x 0.10 over the wall: (2.95 x 0.10 + 0.01) x 12 = 3.66, and 2.95 x 0.10 x 12 = 3.54.
# A curved curtain wall and a straight one on one side of a wall's length whose bands overlap outside
# it, 10.00 high (conversion-curtain-corners.sh draws the same): the wall (3000, 0)-(3006, 0) 0.12
# thick, faces y = -/+0.06; from P = (3003, 0) the quarter circle of radius 4 turning clockwise, its
# tangent at 60°, its first facet (8 chords to the quarter) along p = 60° - d, d = 5.625°, its faces
# k = 0.05 cos d = 0.049759 off P; the straight one along 120°, 3 long. Alone on the face y = 0.06 a
# face at offset o crosses it (0.06 - o cos p) / sin p along the band: the curved one's at 0.109472
# and 0.038158, its member reaching 0.159472; the straight one's at 0.098150 and 0.040415, reaching
# 0.148150. The faces facing each other meet at (0.004660, 0.091929), 0.077439 and 0.077283 along
# them, above the face: the bands overlap outside the wall and share one member, the straight one's,
# of 7 corners, 0.015752 (its corners in conversion-curtain-corners.sh), each band stopping where it
# begins. The straight one: ((3 - 0.148150) x 0.10 + 0.015752) x 10 = 3.0094 = 3.01 (not joined:
# 3.00). The curved one gives up its first facet up to 0.159472, 2k x 0.159472 = 0.015870 (the end
# side lies on the radius, as far behind P at one face as before it at the other), and what lies in
# the wall, which is within that piece: (0.624289 - 0.015870) x 10 = 6.0842 = 6.08 (not joined:
# 6.24). The same mirrored in y = 0 out of the open side of a T, the run (3100, 0)-(3106, 0) and the
# stem (3103, 0)-(3103, 4), both 0.12: the curved one turning counter-clockwise, its tangent at
# -60°: 6.08 and 3.01.
# A curved curtain wall where walls meet, 20.00 high: the quarter circle as above from P = (3200, 0),
# its tangent at 60°, into the corner of an L of walls 0.30 thick along x and y from P. The corner
# (0.15, 0.15) lies o* = 0.15 (cos p - sin p) = -0.034555 across its first facet; lines below it
# leave the walls on y = 0.15, at sY(o) = (0.15 - o cos p) / sin p, those above on x = 0.15, at
# sX(o) = (0.15 + o sin p) / cos p: sY(-k) = 0.220194, sY(o*) = sX(o*) = 0.209299, sX(k) = 0.326960.
# It gives up (0.220194 + 0.209299) / 2 x (k + o*) + (0.209299 + 0.326960) / 2 x (k - o*) = 0.025872:
# (0.624289 - 0.025872) x 20 = 11.9683 = 11.97 (not joined: 12.49). The same into a corner of a
# cross of walls at (3303, 0): 11.97.
# A curved curtain wall so tight that no member on its first facet can take in its overlap with a
# straight one on one side of a wall's length, 10.00 high (conversion-curtain-corners.sh draws the
# same): the wall (3400, 0)-(3406, 0) 0.12 thick, faces y = -/+0.06; from P = (3403, 0) the quarter
# circle of radius 0.5 turning clockwise, its tangent at 135°, faceted 8 chords to the quarter, its
# faces' corners at O + rho (cos(225° - k 11.25°), sin(...)), O = P + 0.5 (0.7071, 0.7071), rho =
# 0.45 and 0.55, k = 0..8; the straight one along 45°, 3 long. Alone on the face the straight one's
# faces cross it at (0.06 -/+ 0.05 cos 45°) / sin 45° = 0.134853 and 0.034853 along it, so it stops
# at R = 0.184853; the curved one's member would reach 0.1685 along its first facet, which is 0.088
# long on its inner face, so it keeps its band and takes in the straight one's from the face up to
# R: the piece M of 0.010000 (corners (0.130711, 0.06), (0.166066, 0.095355), (0.095355, 0.166066),
# (-0.010711, 0.06) from P), of which 0.000183 lies in its facets, all of it short of R (0.0549 along
# the straight one). The curved one: its facets above the face, 0.070332 (of 8 x sin(11.25°) / 2 x
# (0.55^2 - 0.45^2) = 0.078036), + 0.010000 - 0.000183 = 0.080149, x 10 = 0.80 (not joined: 0.78);
# the straight one (3 - 0.184853) x 0.10 x 10 = 2.8151 = 2.82 (not joined: 3.00).
# Two curved curtain walls on one side of a wall's length whose arcs cross beyond their first
# facets, 20.00 high: the wall (3500, 0)-(3506, 0) 0.30 thick, faces y = -/+0.15; from P = (3503, 0)
# quarter circles of radius 0.5, the first turning counter-clockwise from its tangent at 60°, the
# second clockwise from 120°, so that they cross over x = 3503, faceted 8 chords to the quarter
# (faces' corners at O + rho (cos(f0 + t k 11.25°), sin(...)), O = P + 0.5 t (-sin a, cos a), rho =
# 0.45 and 0.55). Each band's facets above the face: 8 x sin(11.25°) / 2 x (0.55^2 - 0.45^2) =
# 0.078036 less 0.015959 below it, 0.062077; the two share 0.011945 (their facets 5 to 7 from P, each
# piece clipped to both quads). The first in the drawing keeps its band, 0.062077 x 20 = 1.2415 =
# 1.24; the second gives that piece up, (0.062077 - 0.011945) x 20 = 1.0026 = 1.00 (not joined:
# 1.24 1.24, the piece in both).
set -euo pipefail
PRODUCT="${1:?product folder}"
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

mkdir -p "$WORK/c"
cat > "$WORK/corners.scene" <<'SCENE'
units     metres
storey 3.5
curtainwall 17.6 6.8  20 10  12
curtainwall 20 10  17.6 11.8  12
storey 0
curtainwall 36.8 2.6  40 5  12
curtainwall 42.758846 3.821539  40 5  12
wall    60 0  63 4   0.3 2.5
curtainwall 55 0  60 0  12
storey 3.5
curtainwall -23.464102 -32  -20 -30  12
curtainwall -20 -30  -16.535898 -28  12
curtainwall -20 -30  -21.5 -27.401924  12
storey 0
curtainwall 0 80  3 80  12
curtainwall 0 80  0 83  12
curtainwall 0 80  -3 80  12
curtainwall 0 80  0 77  12
curtainwall 100 50  103.939231 50.694593  12
curtainwall 100 50  97.428849 53.064178  12
curtainwall 100 50  98.631919 46.241229  12
storey 3.5
curtainwall 300 20  303.939231 20.694593  12
curtainwall 300 20  302.718923 21.267855  12
storey 0
wall    320 0  320 3   0.3 2.5
curtainwall 316 0  320 0  12
curtainwall 320 0  324 0  12
storey 3.5
curtainwall 500 0  505.196152 3  12
curtainwall 502.598076 1.5  501.098076 4.098076  12
storey 0
curtainwall 424.5 2.598076  423 0  12
curtainwall 420 0  426 0  12
storey 3.5
wall    660 10  665.196152 13   0.3 2.5
curtainwall 660 10  662.828427 12.828427  12
wall    680 0  685.196152 3   0.3 2.5
curtainwall 682.598076 1.5  681.098076 4.098076  12
storey 0
wall    700 0  706 0   0.3 2.5
curtainwall 704.5 2.598076  703 0  12
curtainwall 800 0  804 0  12
curtainwall 803.961072 0.556692  800 0  12
curtainwall 800 0  803.845047 1.102549  12
storey 3.5
wall    900 10  903 14   0.3 2.5
wall    900 10  896.8 12.4   0.3 2.5
curtainwall 900 10  899.434315 13.959798  12
storey 0
wall    920 0  926 0   0.3 2.5
wall    923 0  923 4   0.3 2.5
curtainwall 923 0  926.2 2.4  10
wall    940 0  944.8 3.6   0.3 2.5
wall    940 0  937 4   0.3 2.5
curtainwall 940 0  939.434315 -3.959798  12
storey 3.5
wall    960 0  965.196152 3   0.3 2.5
curtainwall 960 0  962.828427 2.828427  12
curtainwall 960 0  961.5 -2.598076  12
storey 0
wall    1020 0  1026 0   0.3 2.5
wall    1023 0  1023 4   0.3 2.5
curtainwall 1026.2 2.4  1023 0  10
wall    1097.6 -1.8  1102.4 1.8   0.3 2.5
wall    1100 0  1098.2 2.4   0.3 2.5
curtainwall 1100 0  1103.2 -2.4  10
curtainwall 1100 0  1101.408 -3.744  10
wall    1120 0  1123 4   0.3 2.5
wall    1120 0  1116 3   0.3 2.5
curtainwall 1120 0  1117.6 -3.2  12
curtainwall 1120 0  1123.2 -2.4  12
wall    1140 0  1143.6 4.8   0.2 2.5
curtainwall 1140 0  1141.76 4.68  10
curtainwall 1140 0  1140 3  10
curtainwall 1140 0  1142.4 -1.8  10
wall    1200 0  1206 0   0.3 2.5
curtainwall 1203 0  1207 4  20  -0.41421356237309503
curtainwall 1303 0  1307 4  20  -0.41421356237309503
wall    1400 0  1406 0   0.3 2.5
curtainwall 1407 4  1403 0  20  0.41421356237309503
wall    1500 0  1504.8 3.6   0.12 2.5
wall    1500 0  1496.4 4.8   0.12 2.5
curtainwall 1500 0  1496.8 -2.4  20
curtainwall 1500 0  1500 -4  20
wall    1600 0  1603.6 4.8   0.2 2.5
curtainwall 1600 0  1601.76 4.68  10
curtainwall 1600 0  1602.404163 4.384062  10
curtainwall 1703 0  1707 4  20  -0.41421356237309503
curtainwall 1699.019261 0.392069  1703 0  12
wall    1803 0  1799.019261 0.392069   0.3 2.5
curtainwall 1803 0  1807 4  20  -0.41421356237309503
curtainwall 1903 0  1907 4  20  -0.41421356237309503
curtainwall 1903 0  1907 -4  20  -0.41421356237309503
curtainwall 1999 0  2003 0  12
curtainwall 2003 0  2007 0  12
curtainwall 2003 0  2006.58867034 4.37280747  20  -0.41421356237309503
wall    2100 0  2106 0   0.3 2.5
curtainwall 2103 0  2107 4  20  -0.41421356237309503
curtainwall 2103 0  2103 -3  12
wall    2200 0  2206 0   0.3 2.5
curtainwall 2203 0  2203 3  12
curtainwall 2203 0  2203 -3  12
wall    2300 0  2305.196152 3   0.3 2.5
curtainwall 2302.598076 1.5  2301.098076 4.098076  12
curtainwall 2302.598076 1.5  2304.098076 -1.098076  12
wall    3000 0  3006 0   0.12 2.5
curtainwall 3003 0  3008.464102 1.464102  10  -0.41421356237309503
curtainwall 3003 0  3001.5 2.598076  10
wall    3100 0  3106 0   0.12 2.5
wall    3103 0  3103 4   0.12 2.5
curtainwall 3103 0  3108.464102 -1.464102  10  0.41421356237309503
curtainwall 3103 0  3101.5 -2.598076  10
wall    3200 0  3204 0   0.3 2.5
wall    3200 0  3200 4   0.3 2.5
curtainwall 3200 0  3205.464102 1.464102  20  -0.41421356237309503
wall    3300 0  3306 0   0.3 2.5
wall    3303 -3  3303 3   0.3 2.5
curtainwall 3303 0  3308.464102 1.464102  20  -0.41421356237309503
wall    3400 0  3406 0   0.12 2.5
curtainwall 3403 0  3403 0.707107  10  -0.41421356237309503
curtainwall 3403 0  3405.121320 2.121320  10
wall    3500 0  3506 0   0.3 2.5
curtainwall 3503 0  3502.816987 0.683013  20  0.41421356237309503
curtainwall 3503 0  3503.183013 0.683013  20  -0.41421356237309503
SCENE
"$PRODUCT/Bin/kvmksample" "$WORK/corners.scene" "$WORK/c/corners.dwg" > /dev/null || fail "the scene was not built"
printf '@open C:\\corners.dwg\nLIST\n@select all\n\n' > "$WORK/list.kvs"
korvex --script "$WORK/list.kvs" > "$WORK/list.out" 2> "$WORK/list.err" || fail "LIST: $(cat "$WORK/list.err")"
# The volume of each curtain wall, in the drawing's order.
awk '/^[A-Za-z]/ { cw = ($1 == "QelDbCurtainWallLayout") } cw && $1 == "volume" { print $2 }' "$WORK/list.out" \
  > "$WORK/volumes.txt"
printf '%s\n' 4.86 3.54 4.86 3.54 6.02 4.86 4.74 3.54 3.66 3.54 3.54 3.54 4.87 4.74 4.74 5.03 3.14 4.80 4.62 7.20 3.54 3.53 7.20 4.10 3.42 3.39 5.66 3.94 3.94 4.52 3.75 4.58 4.10 3.60 3.75 3.91 3.78 4.62 4.62 4.75 2.72 3.00 12.19 12.49 12.19 8.01 7.73 5.00 3.89 12.39 4.86 12.49 12.59 12.39 4.86 4.74 12.39 12.19 3.42 3.42 3.42 3.42 3.42 6.08 3.01 6.08 3.01 11.97 11.97 0.80 2.82 1.24 1.00 > "$WORK/want.txt"
diff "$WORK/want.txt" "$WORK/volumes.txt" > "$WORK/volumes.diff" ||
  fail "the curtain walls' volumes (L: 4.86 3.54, 4.86 3.54, 6.02; T: 4.86 4.74 3.54; X: 3.66 3.54 3.54 3.54; Y: 4.87 4.74 4.74; sharp L: 5.03 3.14; T on a wall: 4.80 4.62; T on the length: 7.20 3.54, 3.53 7.20; sharp against a wall: 4.10; on a wall's length: 3.42, 3.39; all within 20°: 5.66 3.94 3.94; where walls meet: 4.52, 3.75, 4.58, 4.10 3.60, 3.75, 3.91 3.78, 4.62 4.62, 4.75 2.72 3.00; curved on a wall's length: 12.19 (12.49 alone), 12.19; outside an L: 8.01 7.73; two within 20° of a wall: 5.00 3.89; curved and straight: 12.39 4.86; curved at a wall's end: 12.49; two curved: 12.59 12.39; a T with a curved stem: 4.86 4.74 12.39; either side of a wall's length: 12.19 3.42; two straight ones from both sides of a wall's length: 3.42 3.42, 3.42 3.42; curved and straight overlapping on one side of a wall: 6.08 3.01, out of a T's open side: 6.08 3.01; curved into an L's corner: 11.97, a cross's: 11.97; a tight curved one over a straight one on a wall's side: 0.80 2.82; two curved crossing on a wall's side: 1.24 1.00 wanted): $(cat "$WORK/volumes.diff") in $(cat "$WORK/list.out")"
echo "curtain-wall bodies joined at their corners: $(tr '\n' ' ' < "$WORK/volumes.txt")"
