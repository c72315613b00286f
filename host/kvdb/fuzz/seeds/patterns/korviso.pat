;; Schraffurmuster, metrisch (Millimeter)
;; *NAME, Beschreibung, dann je Linienschar: Winkel, x, y, dx, dy [, Striche]
;;
*ANSI31, Schraffur 45 Grad, Mauerwerk allgemein
45, 0, 0, 0, 3.175
*ANSI32, Stahl
45, 0, 0, 0, 9.525
45, 4.49, 0, 0, 9.525
*ANSI33, Bronze, Messing
45, 0, 0, 0, 6.35
45, 4.49, 0, 0, 6.35, 3.175, -1.5875
*ANSI37, Blei, Zink, Kunststoff
45, 0, 0, 0, 3.175
135, 0, 0, 0, 3.175
*AR-CONC, Beton
50, 0, 0, 4.1, -5.9, 0.75, -8.25
355, 0, 0, -2.1, 7.3, 0.6, -6.6
100.45, 0.6, -0.05, 5.8, 6.5, 0.64, -7
0, 2, 2, 5, 7, 0, -9
*BETON, Beton, unbewehrt
45, 0, 0, 0, 6, 4, -2
135, 0, 0, 0, 6, 0, -6
*BRICK, Ziegelverband
0, 0, 0, 0, 6.35
90, 0, 0, 6.35, 6.35, 6.35, -6.35
*DAEMMUNG, Weiche Waermedaemmung
45, 0, 0, 0, 4.5, 3, -3
135, 2.1, 2.1, 0, 4.5, 3, -3
*DOTS, Punkte
0, 0, 0, 0.79375, 1.5875, 0, -1.5875
*ERDREICH, Gewachsener Boden
0, 0, 0, 6.35, 6.35, 6.35, -6.35
0, 0, 2.4, 6.35, 6.35, 6.35, -6.35
90, 0.8, 0, 6.35, 6.35, 6.35, -6.35
90, 3.2, 0, 6.35, 6.35, 6.35, -6.35
*HOLZ, Holz im Schnitt
30, 0, 0, 0, 5
150, 0, 0, 0, 5, 2.5, -2.5
*KIES, Kiesschuettung
0, 0, 0, 3, 3, 0, -3
45, 1.5, 1.5, 3, 3, 0.7, -3.5
*LINE, Waagerechte Linien
0, 0, 0, 0, 3.175
*NET, Quadratisches Netz
0, 0, 0, 0, 3.175
90, 0, 0, 0, 3.175
*NET3, Dreiecksnetz
0, 0, 0, 0, 3.175
60, 0, 0, 0, 3.175
120, 0, 0, 0, 3.175
*SAND, Sand, Putz
37.5, 0, 0, 1.2, 1.8, 0, -2.4
7.5, 0.6, 0.9, 1.3, 2.1, 0, -2.9
;; ISO-Linienmuster fuer die Stiftbreite 1 mm (W100), Reihenabstand 5 mm
*ISO02W100, ISO-Strichlinie
0, 0, 0, 0, 5, 12, -3
*ISO03W100, ISO-Strichlinie mit Luecke
0, 0, 0, 0, 5, 12, -18
*ISO04W100, ISO-Langstrich Punkt
0, 0, 0, 0, 5, 24, -3, 0.5, -3
*ISO05W100, ISO-Langstrich Doppelpunkt
0, 0, 0, 0, 5, 24, -3, 0.5, -3, 0.5, -3
*ISO06W100, ISO-Langstrich Dreifachpunkt
0, 0, 0, 0, 5, 24, -3, 0.5, -3, 0.5, -3, 0.5, -3
*ISO07W100, ISO-Punktlinie
0, 0, 0, 0, 5, 0.5, -3
*ISO08W100, ISO-Langstrich Kurzstrich
0, 0, 0, 0, 5, 24, -3, 6, -3
*ISO09W100, ISO-Langstrich Doppel-Kurzstrich
0, 0, 0, 0, 5, 24, -3, 6, -3, 6, -3
*ISO10W100, ISO-Strich Punkt
0, 0, 0, 0, 5, 12, -3, 0.5, -3
*ISO11W100, ISO-Doppelstrich Punkt
0, 0, 0, 0, 5, 12, -3, 12, -3, 0.5, -3
*ISO12W100, ISO-Strich Doppelpunkt
0, 0, 0, 0, 5, 12, -3, 0.5, -3, 0.5, -3
*ISO13W100, ISO-Doppelstrich Doppelpunkt
0, 0, 0, 0, 5, 12, -3, 12, -3, 0.5, -3, 0.5, -3
*ISO14W100, ISO-Strich Dreifachpunkt
0, 0, 0, 0, 5, 12, -3, 0.5, -3, 0.5, -3, 0.5, -3
*ISO15W100, ISO-Doppelstrich Dreifachpunkt
0, 0, 0, 0, 5, 12, -3, 12, -3, 0.5, -3, 0.5, -3, 0.5, -3
